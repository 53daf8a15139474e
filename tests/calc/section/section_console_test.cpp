// The console program of the section design: input file and dialogue, the
// listing, the save file, circle generation, read errors, and the end of
// input at every prompt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// The installation folder: LINTRA_BIN_DIR, else the build's own.
inline const char* BinDir()
{
    const char* env = std::getenv("LINTRA_BIN_DIR");
    return env != nullptr && *env != '\0' ? env : SECTION_TEST_BIN_DIR;
}

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;  // -2: killed after the time limit
    std::string out;
};

class SectionConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* bin = BinDir();
        ASSERT_NE(bin, nullptr);
        program_ = std::string(bin) + "/lintra-section";
        ASSERT_TRUE(fs::exists(program_)) << program_;
        char tmpl[] = "/tmp/section-console-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    std::string Read(const std::string& name)
    {
        std::ifstream f(dir_ / name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // Runs the program in the test folder with `input` as standard input.
    Outcome Run(const std::vector<std::string>& args, const std::string& input)
    {
        Write("stdin.txt", input);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        const std::string in = (dir_ / "stdin.txt").string(), out = (dir_ / "stdout.txt").string();
        posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, out.c_str(), O_WRONLY | O_APPEND, 0644);
        const std::string cwd = fs::current_path().string();
        fs::current_path(dir_);
        std::vector<std::string> all = {program_};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, program_.c_str(), &fa, nullptr, argv.data(), environ);
        fs::current_path(cwd);
        posix_spawn_file_actions_destroy(&fa);
        Outcome o;
        if (rc != 0) return o;
        int status = 0;
        for (int i = 0; i < 400; ++i) {  // 20 s at most: the program must not wait for ever
            if (waitpid(pid, &status, WNOHANG) == pid) {
                o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                o.out = Read("stdout.txt");
                return o;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        o.exitCode = -2;
        o.out = Read("stdout.txt");
        return o;
    }

    // The number printed after `label` ("mue [%] =" and the like).
    static double ValueAfter(const std::string& text, const std::string& label)
    {
        const size_t at = text.find(label);
        if (at == std::string::npos) return NAN;
        return std::strtod(text.c_str() + at + label.size(), nullptr);
    }

    std::string program_;
    fs::path dir_;
};

// Rectangle 0.30 x 0.50 m (half outline mirrored about the z axis), C20/25
// and B500 in kN/m2, two bars of 1 cm2 at d = 0.45 m; then a design for
// My = 117.09 kNm (failure state -2 / 5 per mille: omega = 4/21 by hand)
// and a safety factor.
const char* kRectangle =
    "2\n"
    "11333.33 -2 -3.5 0 0 2\n"
    "434782.6 -2.174 5 0 2.174 1\n"
    "2 1 1\n"
    "4 1 3\n"
    "0 0 0\n0.15 0 0\n0.15 0.5 0\n0 0.5 0\n"
    "2 2 1\n"
    "0.1 0.45 0.0001\n-0.1 0.45 0.0001\n"
    "1 0 117.09 0\n"
    "1.0 0.1 8\n"
    "3 0 50 0\n";

TEST_F(SectionConsole, InputFileGivesTheListingAndTheDesign)
{
    Write("rect.txt", kRectangle);
    Outcome o = Run({"rect.txt", "rect.lst"}, "");
    ASSERT_EQ(o.exitCode, 0) << o.out;
    const std::string lst = Read("rect.lst");
    EXPECT_NE(lst.find("S p a n n u n g s d e h n u n g s l i n i e n"), std::string::npos);
    // Mirrored outline: 6 corners, closing corner dropped; area 0.15 m2.
    EXPECT_NEAR(ValueAfter(lst, "Flaeche:"), 0.15, 1e-6);
    EXPECT_NE(lst.find("  6   -0.1500    0.0000"), std::string::npos) << lst;
    EXPECT_NEAR(ValueAfter(lst, "zSP ="), 0.25, 1e-4);
    EXPECT_NE(lst.find("Querschnittsbild:"), std::string::npos);
    // omega = 4/21 -> As = 4/21 * 0.3 * 0.45 * fcd / fyd, mue = As / (b h).
    const double mue = 4.0 / 21 * 0.3 * 0.45 * 11333.33 / 434782.6 / 0.15 * 100;
    EXPECT_NEAR(ValueAfter(lst, "mue [%] ="), mue, 0.002 * mue);
    EXPECT_NEAR(ValueAfter(lst, "eps.1b  ="), -2.0, 0.01);
    EXPECT_NEAR(ValueAfter(lst, "eps.2s  ="), 5.0, 0.01);
    // 50 kNm on the section designed for 117 kNm but holding only 2 cm2: capacity 2/6.70 of it.
    EXPECT_NE(lst.find("SICHERHEITS-NACHWEIS"), std::string::npos);
    EXPECT_NE(o.out.find("Programmende"), std::string::npos);
    EXPECT_NE(lst.find("Eingabedatei: rect.txt"), std::string::npos);
}

TEST_F(SectionConsole, CircleGenerationRoundsCornersToWholeQuarters)
{
    // Mode 2: area circle r = 1 with 8 corners (pi r^2), ring of 12 single areas of 2 cm2;
    // a count of 10 generates 8 corners.
    Write("circle.txt",
          "2\n20000 -2 -3.5 0 0 2\n420000 -2 5 0 2 1\n"
          "2 3 0\n1 1 2\n0 0 0 1.0 10\n1 2 2\n0 0 0.0002 0.9 12\n");
    Outcome o = Run({"circle.txt", "circle.lst"}, "");
    ASSERT_EQ(o.exitCode, 0) << o.out;
    const std::string lst = Read("circle.lst");
    EXPECT_NEAR(ValueAfter(lst, "Flaeche:"), M_PI, 1e-5);
    EXPECT_NEAR(ValueAfter(lst, "Summe:"), 24.0, 1e-3);  // 12 x 2 cm2
    // The ring follows the 8 corners: its first row starts with point 9.
    const size_t ring = lst.find("Gruppe  2");
    ASSERT_NE(ring, std::string::npos);
    EXPECT_EQ(lst.find("\n          9    0.8693", ring), lst.find("\n        ", lst.find("1E4*A", ring) + 80)) << lst;
    EXPECT_NE(lst.find("Bezug der Schnittgroessen auf den Nullpunkt."), std::string::npos);
}

TEST_F(SectionConsole, ReadErrorsEndTheInputWithTheirNotice)
{
    struct Case {
        const char* what;
        const char* file;
        const char* console;  // expected on the screen
    } cases[] = {
        {"law count 11", "11\n", ""},
        {"unreadable strength", "2\n20000x -2 -3.5 0 0 2\n", ""},
        {"one kind of line only", "1\n20000 -2 -3.5 0 0 2\n", "Grenzdehnung der Faser (1) bzw. (2) fehlt"},
        {"too many points", "2\n20000 -2 -3.5 0 0 2\n420000 -2 5 0 2 1\n1 1 0\n101 1 1\n",
         "Gesamtanzahl der Querschnittspunkte > 100"},
        {"mode 2 with two points", "2\n20000 -2 -3.5 0 0 2\n420000 -2 5 0 2 1\n1 1 0\n2 1 2\n",
         "Anzahl einzugebender Koordinatenpunkte > 1"},
        {"end of file in the section", "2\n20000 -2 -3.5 0 0 2\n420000 -2 5 0 2 1\n2 1 0\n4 1 1\n0 0 0\n", ""},
    };
    for (const Case& c : cases) {
        Write("bad.txt", c.file);
        // The read error offers the dialogue; the answer 2 ends the program.
        Outcome o = Run({"bad.txt"}, "2\n");
        EXPECT_EQ(o.exitCode, 1) << c.what << "\n" << o.out;
        EXPECT_NE(o.out.find("Fehler in der Eingabedatei!!!"), std::string::npos) << c.what;
        EXPECT_NE(o.out.find("*** Lesefehler in der Eingabedatei, Programmabbruch ***"), std::string::npos) << c.what;
        EXPECT_NE(o.out.find(c.console), std::string::npos) << c.what;
        // No answer at all ends it just the same.
        o = Run({"bad.txt"}, "");
        EXPECT_EQ(o.exitCode, 1) << c.what;
    }
    Outcome o = Run({"missing.txt"}, "");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.out.find("kann nicht geoeffnet werden"), std::string::npos);
}

TEST_F(SectionConsole, TasksWithoutResultAndAReferencePointThatIsNoNumberFailTheRun)
{
    // The rectangle's section, then a strain state and a design for a moment
    // of 1e300 kNm: neither has a result. Each says so, nothing that is not
    // a number is listed, and the program ends with exit status 3.
    const std::string section(kRectangle, std::string(kRectangle).find("1 0 117.09 0"));
    Write("huge.txt", section + "2 0 1e300 0\n1 0 1e300 0\n1.0 0.1 8\n");
    Outcome o = Run({"huge.txt", "huge.lst"}, "");
    EXPECT_EQ(o.exitCode, 3) << o.out;
    EXPECT_NE(o.out.find("2 Aufgabe(n) ohne Ergebnis"), std::string::npos) << o.out;
    std::string lst = Read("huge.lst");
    EXPECT_NE(lst.find("***"), std::string::npos);
    for (const char* bad : {"nan", "inf", "NAN", "INF"})
        EXPECT_EQ(lst.find(bad), std::string::npos) << bad << "\n" << lst;
    // The solved tasks of the same section still end with 0.
    Write("fine.txt", section + "1 0 117.09 0\n1.0 0.1 8\n");
    EXPECT_EQ(Run({"fine.txt", "fine.lst"}, "").exitCode, 0);
    // A section 5e200 m high has no reference point (zSP overflows): the run
    // says so and stops with exit status 1 before any task.
    std::string tall = kRectangle;
    for (size_t at; (at = tall.find("0.5 0\n")) != std::string::npos;) tall.replace(at, 6, "5e200 0\n");
    Write("tall.txt", tall);
    o = Run({"tall.txt", "tall.lst"}, "");
    EXPECT_EQ(o.exitCode, 1) << o.out;
    EXPECT_NE(o.out.find("Bezugspunkt der Schnittgroessen ist keine Zahl"), std::string::npos) << o.out;
    lst = Read("tall.lst");
    EXPECT_EQ(lst.find("zSP ="), std::string::npos) << lst;
    EXPECT_EQ(lst.find("B e m e s s u n g"), std::string::npos);
}

// The dialogue for the rectangle, answer by answer.
std::vector<std::string> RectangleDialogue(bool save)
{
    std::vector<std::string> a = {"bild"};
    if (save) {
        a.insert(a.end(), {"j", "rect.sav"});
    } else {
        a.push_back("nein");
    }
    a.insert(a.end(),
             {"Bild", "ja",
              // laws
              "2", "11333.33", "-2", "-3.5", "0", "0", "2", "1", "434782.6", "-2.174", "5", "0", "2.174", "1", "1",
              // section: groups, reference point, picture
              "2", "1", "0",
              // group 1: 4 points, line 1, mirrored about the z axis
              "4", "1", "3", "0", "0", "0", "0.15", "0", "0", "0.15", "0.5", "0", "0", "0.5", "0", "1",
              // group 2: 2 bars
              "2", "2", "1", "0.1", "0.45", "0.0001", "-0.1", "0.45", "0.0001", "1",
              // design task
              "1", "0", "117.09", "0", "1.0", "0.1", "8"});
    return a;
}

std::string Join(const std::vector<std::string>& lines, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n && i < lines.size(); ++i) s += lines[i] + "\n";
    return s;
}

TEST_F(SectionConsole, DialogueWithSaveFileReplaysAsInputFile)
{
    const std::vector<std::string> answers = RectangleDialogue(true);
    Outcome o = Run({}, Join(answers, answers.size()));
    ASSERT_EQ(o.exitCode, 0) << o.out;
    const double mue = ValueAfter(o.out, "mue [%] =");
    EXPECT_NEAR(mue, 4.0 / 21 * 0.3 * 0.45 * 11333.33 / 434782.6 / 0.15 * 100, 0.002);
    // The save file has the layout of an input file.
    const std::string saved = Read("rect.sav");
    EXPECT_EQ(saved.substr(0, 73), "  2" + std::string(69, ' ') + "\n") << saved;
    EXPECT_NE(saved.find("  1.1333E+04 -2.0000E+00 -3.5000E+00"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n  2  1  0" + std::string(42, ' ') + "\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n  4  1  3"), std::string::npos) << saved;
    Write("replay.txt", saved + "1 0 117.09 0\n1.0 0.1 8\n");
    o = Run({"replay.txt"}, "");
    ASSERT_EQ(o.exitCode, 0) << o.out;
    EXPECT_NEAR(ValueAfter(o.out, "mue [%] ="), mue, 1e-4);
}

TEST_F(SectionConsole, ReadErrorContinuesInTheDialogueWithTheChosenOutput)
{
    Write("bad.txt", "0\n");
    // Answer 1 to the read error, no saving, then the laws and the section in the dialogue.
    std::vector<std::string> answers = RectangleDialogue(false);
    answers.erase(answers.begin(), answers.begin() + 4);
    answers.insert(answers.begin(), {"1", "nein"});
    Outcome o = Run({"bad.txt", "out.lst"}, Join(answers, answers.size()));
    ASSERT_EQ(o.exitCode, 0) << o.out;
    const std::string lst = Read("out.lst");
    EXPECT_NE(lst.find("* Lesefehler in der Eingabedatei, Eingabe im Dialog fortgesetzt *"), std::string::npos) << lst;
    EXPECT_NEAR(ValueAfter(lst, "mue [%] ="), 4.0 / 21 * 0.3 * 0.45 * 11333.33 / 434782.6 / 0.15 * 100, 0.002);
    EXPECT_EQ(o.out.find("mue [%] ="), std::string::npos);
}

TEST_F(SectionConsole, EndOfInputAtEveryPromptEndsTheProgram)
{
    const std::vector<std::string> answers = RectangleDialogue(false);
    for (size_t n = 0; n <= answers.size(); ++n) {
        Outcome o = Run({}, Join(answers, n));
        ASSERT_NE(o.exitCode, -2) << "hangs after " << n << " answers";
        EXPECT_TRUE(o.exitCode == 0 || o.exitCode == 1) << n << " answers, exit " << o.exitCode;
    }
    // Wrong answers repeat the question, then the end of input ends it.
    Outcome o = Run({}, "x\nbild\nvielleicht\n");
    EXPECT_EQ(o.exitCode, 1);
    const size_t firstAsk = o.out.find("Wahl der Eingabeart:");
    EXPECT_NE(o.out.find("Wahl der Eingabeart:", firstAsk + 1), std::string::npos);
}

}  // namespace

// ---------------------------------------------------------------------------
// Text picture and answer matching.

#include "section_console.h"
#include "section_model.h"

namespace {

struct Picture {
    PictureLines lines;
    double s = 0, yoff = 0, zoff = 0;
    char At(int line, int col) const { return lines[line - 1][col - 1]; }
};

// A square of side 2 m around (yc, zc), corners in positive order.
Picture Square(double yc, double zc)
{
    Picture p;
    const double y[5] = {0, yc + 1, yc + 1, yc - 1, yc - 1};
    const double z[5] = {0, zc - 1, zc + 1, zc + 1, zc - 1};
    QUBILD(p.lines, y, z, 1, 4, 1, ' ', p.s, p.yoff, p.zoff);
    QUBILD(p.lines, y, z, 1, 4, 2, '*', p.s, p.yoff, p.zoff);
    return p;
}

TEST(SectionPicture, FrameAxesAndOrigin)
{
    const Picture p = Square(0, 0);
    EXPECT_EQ(std::string(p.lines[0], 17), "Querschnittsbild:");
    // Extent 2 m: t = 2 / 6 / 2.54 = 0.131, p = 0.1, m = trunc(2t / p + 1) = 3 -> s = 2.3622 / 0.15 lines per m.
    EXPECT_NEAR(p.s, 2.3622047901153564 / 0.15, 1e-9);
    // Centre on line 21, column 33; the origin is inside: "0" at the crossing.
    EXPECT_EQ(p.At(21, 33), '0');
    EXPECT_EQ(p.At(21, 1), 'y');
    EXPECT_EQ(p.At(40, 33), 'z');
    EXPECT_EQ(p.At(2, 33), '!');
    // The horizontal edges are single runs between their corner columns.
    const int top = static_cast<int>(std::trunc((1.0 - p.zoff) * p.s + 0.5)) + 1;
    const int c1 = static_cast<int>(std::trunc(((-1.0 - p.yoff) * p.s) / 0.6000000238418579 + 0.5)) + 1;
    const int c2 = static_cast<int>(std::trunc(((1.0 - p.yoff) * p.s) / 0.6000000238418579 + 0.5)) + 1;
    for (int c = c1; c <= c2; ++c) EXPECT_EQ(p.At(top, c), '*') << c;
    EXPECT_EQ(p.At(top, c1 - 1), ' ');
    EXPECT_EQ(p.At(top, c2 + 1), ' ');
    // A section beside the origin: the axes fall on the nearest inner line and column, with "+".
    const Picture q = Square(50, 50);
    EXPECT_EQ(q.At(2, 64), '+');
}

TEST(SectionPicture, PointNumbersAndTheReferenceMark)
{
    Picture p;
    double y[101] = {0}, z[101] = {0};
    for (int i = 1; i <= 100; ++i) {
        y[i] = -0.02 * (i % 10) - 0.3 * (i / 10 % 2);
        z[i] = 0.1 * (i / 10);
    }
    QUBILD(p.lines, y, z, 1, 100, 1, ' ', p.s, p.yoff, p.zoff);
    auto where = [&](int i, int& L, int& C) {
        L = static_cast<int>(std::trunc((z[i] - p.zoff) * p.s + 0.5)) + 1;
        C = static_cast<int>(std::trunc(((-y[i] - p.yoff) * p.s) / 0.6000000238418579 + 0.5)) + 1;
    };
    int L, C;
    QUBILD(p.lines, y, z, 7, 7, 3, ' ', p.s, p.yoff, p.zoff);
    where(7, L, C);
    EXPECT_EQ(p.At(L, C), '7');
    QUBILD(p.lines, y, z, 42, 42, 3, ' ', p.s, p.yoff, p.zoff);
    where(42, L, C);
    EXPECT_EQ(p.At(L, C), '2');
    EXPECT_EQ(p.At(L, C - 1), '4');
    QUBILD(p.lines, y, z, 100, 100, 3, ' ', p.s, p.yoff, p.zoff);
    where(100, L, C);
    EXPECT_EQ(std::string(&p.lines[L - 1][C - 3], 3), "100");
    const double ys[2] = {0, y[55]}, zs[2] = {0, z[55]};
    QUBILD(p.lines, ys, zs, 1, 1, 3, 'S', p.s, p.yoff, p.zoff);
    where(55, L, C);
    EXPECT_EQ(std::string(&p.lines[L - 1][C - 3], 5), "--S--");
    EXPECT_EQ(p.At(L - 1, C), '!');
    EXPECT_EQ(p.At(L + 1, C), '!');
    // Marks outside the picture are dropped.
    MAQUBI(p.lines, 0, 1, 64, '#');
    MAQUBI(p.lines, 41, 1, 64, '#');
    MAQUBI(p.lines, 5, 70, 80, '#');
    for (const auto& line : p.lines) EXPECT_EQ(std::string(line).find('#'), std::string::npos);
}

TEST(SectionAnswers, KeywordsMatchByTheirLeadingLetters)
{
    struct Case {
        const char* answer;
        const char* keyword;
        bool match;
    } cases[] = {{"j", "JA", true},        {"Ja", "JA", true},     {"JA   ", "JA", true},   {"jax", "JA", true},
                 {"datei", "DATEI", true}, {"DAT", "DATEI", true}, {"x", "DATEI", false},   {"", "JA", false},
                 {"nein", "JA", false},    {"b", "BILD", true},    {"bilder", "BILD", true}};
    for (const Case& c : cases)
        EXPECT_EQ(matches_keyword(c.answer, c.keyword), c.match) << c.answer << " " << c.keyword;
}

}  // namespace
