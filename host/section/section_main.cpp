// lintra-section: the general cross-section design as a console program.
//
//   lintra-section                    dialogue: choose input and output, then enter the section
//   lintra-section INPUT [OUTPUT]     read the input file ("-" for standard input); listing
//                                     to OUTPUT or to the screen
//   lintra-section -c CONTROL         input and output names from a control file
//
// After the section, each task is one read: task N My Mz (1 design, 2 strain
// state, 3 safety factor, 0 end); a design adds gamma mue_min mue_max.
// End of input ends the program. Exit status: 0 every task solved, 1 input
// ended or unreadable (or a reference point that is not a number), 2 a file
// that cannot be opened, 3 a task without a result.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "section_console.h"
#include "section_model.h"
#include "section_run.h"

namespace {

constexpr int kScreen = 1;

std::string clock_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%2d:%2d:%2d", t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

constexpr const char* kUsageLine =
    "Aufruf: lintra-section [EINGABEDATEI [AUSGABEDATEI]] | lintra-section -c STEUERDATEI\n";

int print_usage()
{
    std::fputs(kUsageLine, stderr);
    return 2;
}

// The answer to --help: what the program does, on standard output.
int print_help()
{
    std::fputs(kUsageLine, stdout);
    std::fputs(
        "\n"
        "Bemessung allgemeiner Querschnitte fuer zweiachsige Biegung mit Normalkraft.\n"
        "  ohne Argumente   Eingabe im Dialog auf der Konsole\n"
        "  EINGABEDATEI     Aufgaben aus der Datei (\"-\" = Standardeingabe)\n"
        "  AUSGABEDATEI     Ergebnisliste in diese Datei statt auf den Bildschirm\n"
        "  -c STEUERDATEI   Ein- und Ausgabe nach der Steuerdatei\n"
        "  -h, --help       diesen Text ausgeben\n",
        stdout);
    return 0;
}

// Writes the notice of a task that has no result; true when the task
// failed (the program then ends with exit status 3).
bool task_status(int out, int status, const SectionTask& t)
{
    const char* text = nullptr;
    if (t.failed == 1) text = "*** Die Iteration ist nicht konvergiert ***";
    switch (status) {
    case 2:
        text = "*** Keine Bewehrung vorhanden ***";
        break;
    case 3:
        text = "*** Erforderlicher Bewehrungsgrad groesser als max.mue ***";
        break;
    case 7:
        text = "*** Ergebnis ist keine Zahl ***";
        break;
    default:
        break;
    }
    if (BEMEMASQUEX.AGR[1] <= 0.0) text = "*** Flaeche der Gruppe 1 nicht positiv ***";
    if (text != nullptr) {
        list_line(out, "");
        list_line(out, std::string(9, ' ') + text);
    }
    return text != nullptr || status != 0;
}

// One task from the input file: false at its end or on a task 0; `bad` on a
// record that cannot be read.
bool task_from_file(SectionTask& t, bool& bad)
{
    std::vector<double> v;
    bad = false;
    if (!read_items(console_units().input, 4, v, {true, false, false, false})) {
        bad = !std::feof(console_units().input);
        return false;
    }
    if (v[0] == 0) return false;
    if (v[0] < 1 || v[0] > 3) {
        bad = true;
        return false;
    }
    t = SectionTask{};
    t.mode = v[0] == 1 ? 4 : v[0] == 2 ? 2 : 3;
    t.n = v[1];
    t.my = v[2];
    t.mz = v[3];
    t.gamma = 1.0;
    if (t.mode == 4) {
        if (!read_items(console_units().input, 3, v)) {
            bad = true;
            return false;
        }
        t.gamma = v[0];
        t.mueMin = v[1];
        t.mueMax = v[2];
    }
    return true;
}

bool ask_value(const char* prompt, double& v)
{
    for (;;) {
        say("");
        say(std::string("  ") + prompt);
        bool valid = false;
        if (!ask_number(v, valid)) return false;
        if (valid) return true;
    }
}

bool task_from_dialogue(SectionTask& t)
{
    int task = 0;
    for (;;) {
        say("");
        say("  Berechnungsart ?");
        say("  1 = Bemessung, 2 = Dehnungszustand, 3 = Sicherheit, 0 = Ende");
        bool valid = false;
        if (!ask_columns(2, task, valid)) return false;
        if (valid && task >= 0 && task <= 3) break;
    }
    if (task == 0) return false;
    t = SectionTask{};
    t.mode = task == 1 ? 4 : task == 2 ? 2 : 3;
    t.gamma = 1.0;
    if (!ask_value("Normalkraft N [kN] ? (Zug positiv)", t.n) || !ask_value("Biegemoment M.y [kNm] ?", t.my) ||
        !ask_value("Biegemoment M.z [kNm] ?", t.mz))
        return false;
    if (t.mode == 4 && (!ask_value("Erforderliche Sicherheit gamma ? (0 = dehnungsabhaengig)", t.gamma) ||
                        !ask_value("min.mue [%] ?", t.mueMin) || !ask_value("max.mue [%] ?", t.mueMax)))
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    ConsoleUnits& c = console_units();
    int outUnit = kScreen, inUnit = kScreen, saveFlag = 2;
    bool abort = false;
    if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) return print_help();
    set_listing_unit(kScreen, stdout);

    if (argc >= 2 && std::strcmp(argv[1], "-c") == 0) {
        if (argc != 3) return print_usage();
        c.control = std::fopen(argv[2], "r");
        if (c.control == nullptr) {
            std::fprintf(stderr, "lintra-section: Die Steuerdatei \"%s\" kann nicht geoeffnet werden.\n", argv[2]);
            return 2;
        }
        EINAUS(outUnit, inUnit, saveFlag, 4, abort);
        if (abort) {
            std::fprintf(stderr, "lintra-section: Fehler in der Steuerdatei \"%s\".\n", argv[2]);
            return 2;
        }
    } else if (argc >= 2) {
        if (argc > 3 || argv[1][0] == '\0') return print_usage();
        if (std::strcmp(argv[1], "-") == 0) {
            c.input = stdin;
            c.keyboard = nullptr;  // standard input is the input file: no dialogue after a read error
            c.inName = "STDIN";
        } else {
            c.input = std::fopen(argv[1], "r");
            if (c.input == nullptr) {
                std::fprintf(stderr, "lintra-section: Die Eingabedatei \"%s\" kann nicht geoeffnet werden.\n", argv[1]);
                return 2;
            }
            c.inName = argv[1];
        }
        inUnit = 3;
        if (argc == 3) {
            c.output = std::fopen(argv[2], "w");
            if (c.output == nullptr) {
                std::fprintf(stderr, "lintra-section: Die Ausgabedatei \"%s\" kann nicht angelegt werden.\n", argv[2]);
                return 2;
            }
            c.outName = argv[2];
            outUnit = 4;
            set_listing_unit(4, c.output);
        }
    } else {
        EINAUS(outUnit, inUnit, saveFlag, 1, abort);
        if (abort) {
            say("");
            say("  Programmende (Eingabe beendet)");
            return 1;
        }
    }

    if (c.startTime.empty()) c.startTime = clock_now();
    reset_section_model();
    QUESDL(outUnit, inUnit, saveFlag, abort);
    if (abort) {
        EINAUS(outUnit, inUnit, saveFlag, 3, abort);
        return 1;
    }

    bool bad = false;
    int failedTasks = 0;
    for (;;) {
        SectionTask t;
        const bool more = inUnit == kScreen ? task_from_dialogue(t) : task_from_file(t, bad);
        if (!more) break;
        const int status = run_section_task(outUnit, t);
        if (task_status(outUnit, status, t)) ++failedTasks;
    }
    if (bad) {
        list_line(outUnit, "");
        list_line(outUnit, std::string(9, ' ') + "*** Lesefehler in der Eingabedatei, Programmabbruch ***");
        list_line(outUnit, std::string(9, ' ') + std::string(55, '*'));
    }
    if (c.input == stdin) c.input = nullptr;
    EINAUS(outUnit, inUnit, saveFlag, 3, abort);
    if (bad) return 1;
    if (failedTasks > 0) {
        // A task without a result is a failed run, whatever else was listed.
        std::fprintf(stderr, "lintra-section: %d Aufgabe(n) ohne Ergebnis.\n", failedTasks);
        return 3;
    }
    return 0;
}
