// File units: direct-access records, formatted sequential files, binary
// streams, the null device and the errors of each.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ftnrt.h"

namespace {

namespace fs = std::filesystem;

// Units are named by number alone in one table for the whole process, so tests can reuse numbers
// such as 5 or 3 only because each teardown closes them all. Each test also gets an empty
// directory of its own, which lets a test check that nothing was left on disk.
class RuntimeUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/ftnrt-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // The units close before the directory goes, because a close may still write kept records
        // or put a file in place there.
        ftn::close_all_units();
        // With an error code, remove_all does not throw; a failed removal is ignored and does not
        // fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The result is an absolute path, so it stays valid in the tests that change the working
    // folder.
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // Reads through a stream of its own, past the unit, so it shows what has reached the file and
    // not what the unit still holds in memory. A file that cannot be opened gives an empty result,
    // the same as an empty file.
    static std::vector<unsigned char> bytes_of(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    // As bytes_of, but for comparing with text; binary mode keeps carriage returns and line ends
    // as they are on disk.
    static std::string text_of(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The stream is a temporary and closes at the end of the statement, so the content is in the
    // file before a unit opens it. An existing file is overwritten.
    static void write_file(const std::string& file, const std::string& content)
    {
        std::ofstream(file, std::ios::binary) << content;
    }
    // Record length has no default here because direct access needs one; a test passes 0 to
    // provoke the refusal.
    static ftn::OpenOptions direct(int recl, ftn::Status status = ftn::Status::Unknown)
    {
        ftn::OpenOptions o;
        o.access = ftn::Access::Direct;
        o.recl = recl;
        o.status = status;
        return o;
    }

    // Set once by SetUp and removed with its contents by TearDown.
    fs::path dir_;
};

// ---------------------------------------------------------------------------
// Direct access

TEST_F(RuntimeUnits, DirectRecordsRoundTripWithLittleEndianFields)
{
    const std::string file = path("transfer.kvc");
    ASSERT_EQ(ftn::open_unit(352, file, direct(256, ftn::Status::Replace)), ftn::kOk);
    ftn::Record head(256);
    head.put_i16(0, 2);  // two spans
    head.put_i16(2, 5);  // first record of span 1
    head.put_i16(4, 3);  // points of span 1
    ASSERT_EQ(head.write(352, 1), ftn::kOk);
    // At 176 bytes this is shorter than the unit's 256-byte record, so the write has to fill up
    // the last 80 bytes.
    ftn::Record point(176);
    point.put_i16(0, 1);
    point.put_f32(4, 1.0f);
    // A text field 10 bytes wide at offset 8: the four letters are followed by six blanks, not by
    // zeros.
    point.put_text(8, 10, "AUFL");
    point.put_f32(28, -2.5f);
    // Records 2 to 4 are skipped, which leaves a gap for the checks below.
    ASSERT_EQ(point.write(352, 5), ftn::kOk);
    ASSERT_EQ(ftn::close_unit(352), ftn::kOk);

    // The bytes on disk, worked out by hand: 16-bit 2 and 5 little-endian;
    // 1.0f is 0x3F800000 and -2.5f is 0xC0200000.
    const auto bytes = bytes_of(file);
    // The highest record written sets the size: 5 records of 256 bytes are 1280, gap included.
    ASSERT_EQ(bytes.size(), 5u * 256u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 6),
              (std::vector<unsigned char>{0x02, 0x00, 0x05, 0x00, 0x03, 0x00}));
    // Record numbers start at 1, so record n begins at (n - 1) * length; record 5 begins at byte
    // 1024.
    const std::size_t r5 = 4 * 256;
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + r5 + 4, bytes.begin() + r5 + 8),
              (std::vector<unsigned char>{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(std::string(bytes.begin() + r5 + 8, bytes.begin() + r5 + 18), "AUFL      ");
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + r5 + 28, bytes.begin() + r5 + 32),
              (std::vector<unsigned char>{0x00, 0x00, 0x20, 0xC0}));
    EXPECT_EQ(bytes[r5 + 176], 0);  // the rest of a short write is zero
    EXPECT_EQ(bytes[r5 + 255], 0);

    // Opened again with Old, which keeps the content, so the values below have made the way
    // through the file.
    ASSERT_EQ(ftn::open_unit(352, file, direct(256, ftn::Status::Old)), ftn::kOk);
    ftn::Record back(176);
    // Asking for fewer bytes than the record holds is allowed: 176 of 256.
    ASSERT_EQ(back.read(352, 5), ftn::kOk);
    EXPECT_EQ(back.get_i16(0), 1);
    EXPECT_EQ(back.get_f32(4), 1.0f);
    EXPECT_EQ(back.get_text(8, 10), "AUFL      ");
    EXPECT_EQ(back.get_f32(28), -2.5f);
    // Records skipped by the writer exist and hold zeros.
    ASSERT_EQ(back.read(352, 3), ftn::kOk);
    EXPECT_EQ(back.get_i32(0), 0);
    int count = 0;
    ASSERT_EQ(ftn::record_count(352, count), ftn::kOk);
    EXPECT_EQ(count, 5);
}

// Records written are kept in memory and reach the file in runs at a flush, a
// count, a read of a record not kept or the close; the unit answers the same
// before and after.
TEST_F(RuntimeUnits, KeptRecordsReachTheFileWhenItIsLookedAt)
{
    const std::string file = path("NG5_HNeu.TMP");
    ASSERT_EQ(ftn::open_unit(5, file, direct(4, ftn::Status::Replace)), ftn::kOk);
    // Each record holds its own number, so its first byte tells it apart: record 3 starts at (3 -
    // 1) * 4 = 8 and record 6 at 20. Records 4 and 5 are left as a gap.
    for (int rec : {1, 2, 3, 6}) ASSERT_EQ(ftn::write_record(5, rec, &rec, sizeof rec), ftn::kOk);
    int count = 0;
    // The count comes before the look at the bytes on purpose: it makes the unit write out its
    // kept records, which bytes_of could not see otherwise.
    ASSERT_EQ(ftn::record_count(5, count), ftn::kOk);
    EXPECT_EQ(count, 6);
    auto bytes = bytes_of(file);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[20], 6);

    // A record in the gap holds zeros; a rewritten one is seen by a flush.
    int value = -1;
    // Starting from -1 shows that the zero comes from the read.
    ASSERT_EQ(ftn::read_record(5, 4, &value, sizeof value), ftn::kOk);
    EXPECT_EQ(value, 0);
    value = 77;
    ASSERT_EQ(ftn::write_record(5, 2, &value, sizeof value), ftn::kOk);
    // Byte 4 is the first of record 2. It still holds the old 2, which pins down that a write
    // alone does not go to the file; a count or a suitable read placed before this line would
    // change the outcome.
    EXPECT_EQ(bytes_of(file)[4], 2);  // not yet in the file
    ASSERT_EQ(ftn::flush_unit(5), ftn::kOk);
    EXPECT_EQ(bytes_of(file)[4], 77);

    value = 11;
    // Record 8 lies beyond the old end of 6 and nothing flushes it, so the close has to write it
    // and extend the file to 8 * 4 = 32 bytes, with record 7 as a new gap.
    ASSERT_EQ(ftn::write_record(5, 8, &value, sizeof value), ftn::kOk);
    ASSERT_EQ(ftn::close_unit(5), ftn::kOk);
    bytes = bytes_of(file);
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes[28], 11);
}

// A file created under a unique name gets its kept records when it is kept, and
// none is left when it goes.
TEST_F(RuntimeUnits, KeptRecordsOfAFileReplacedAtTheClose)
{
    const std::string file = path("pos.kvc");
    for (const ftn::CloseStatus status : {ftn::CloseStatus::Keep, ftn::CloseStatus::Delete}) {
        // The second pass must start without the file kept by the first, or the check that Delete
        // leaves nothing would find it.
        fs::remove(file);
        ASSERT_EQ(ftn::open_unit(20, file, direct(4, ftn::Status::ReplaceAtClose)), ftn::kOk);
        for (int rec = 1; rec <= 3; ++rec) ASSERT_EQ(ftn::write_record(20, rec, &rec, sizeof rec), ftn::kOk);
        ASSERT_EQ(ftn::close_unit(20, status), ftn::kOk);
        if (status == ftn::CloseStatus::Keep) {
            const auto bytes = bytes_of(file);
            ASSERT_EQ(bytes.size(), 12u);
            EXPECT_EQ(bytes[8], 3);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        // Counting the directory entries also catches a file left under its temporary unique name:
        // one entry after Keep, none after Delete.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
                  status == ftn::CloseStatus::Keep ? 1 : 0);
    }
}

TEST_F(RuntimeUnits, RecordsBeyondTheEndAreNotPresent)
{
    const std::string file = path("IUND_HNeu.TMP");
    ASSERT_EQ(ftn::open_unit(14, file, direct(300, ftn::Status::Replace)), ftn::kOk);
    char buffer[300] = {};
    EXPECT_EQ(ftn::read_record(14, 1, buffer, sizeof buffer), ftn::kBadRecord);  // empty file
    // Three bytes make a whole record of 300, which is why the full-length read that follows
    // succeeds.
    ASSERT_EQ(ftn::write_record(14, 1, "abc", 3), ftn::kOk);
    EXPECT_EQ(ftn::read_record(14, 1, buffer, sizeof buffer), ftn::kOk);
    EXPECT_EQ(ftn::read_record(14, 2, buffer, sizeof buffer), ftn::kBadRecord);
    // Zero and negative numbers answer with the same status as a record behind the end, on reading
    // and on writing alike.
    EXPECT_EQ(ftn::read_record(14, 0, buffer, sizeof buffer), ftn::kBadRecord);
    EXPECT_EQ(ftn::read_record(14, -3, buffer, sizeof buffer), ftn::kBadRecord);
    EXPECT_EQ(ftn::write_record(14, 0, buffer, sizeof buffer), ftn::kBadRecord);
}

TEST_F(RuntimeUnits, PartialLastRecordIsNotPresent)
{
    const std::string file = path("short.bin");
    write_file(file, std::string(300, 'x'));  // one whole 256-byte record and 44 bytes
    ASSERT_EQ(ftn::open_unit(5, file, direct(256, ftn::Status::Old)), ftn::kOk);
    char buffer[16];
    // The buffer may be smaller than the record; only a longer one is an error.
    EXPECT_EQ(ftn::read_record(5, 1, buffer, sizeof buffer), ftn::kOk);
    EXPECT_EQ(ftn::read_record(5, 2, buffer, sizeof buffer), ftn::kBadRecord);
    int count = -1;
    ASSERT_EQ(ftn::record_count(5, count), ftn::kOk);
    // Only whole records count: 300 / 256 gives 1, and the 44 bytes left over are not reachable as
    // record 2.
    EXPECT_EQ(count, 1);
}

TEST_F(RuntimeUnits, RecordLengthMismatch)
{
    const std::string file = path("NG7_HNeu.TMP");
    ASSERT_EQ(ftn::open_unit(6, file, direct(32, ftn::Status::Replace)), ftn::kOk);
    // One byte more than the record length of 32, to test the limit from just above; the write of
    // exactly 32 below tests it from just inside.
    std::vector<char> too_long(33, 'y');
    EXPECT_EQ(ftn::write_record(6, 1, too_long.data(), too_long.size()), ftn::kRecordTooLong);
    EXPECT_EQ(fs::file_size(file), 0u);  // nothing written
    ASSERT_EQ(ftn::write_record(6, 1, too_long.data(), 32), ftn::kOk);
    // Asking for 33 bytes of a 32-byte record is an error of its own and not a partial read.
    EXPECT_EQ(ftn::read_record(6, 1, too_long.data(), too_long.size()), ftn::kShortRecord);
    // Without a record length there is no direct access.
    EXPECT_EQ(ftn::open_unit(7, path("x.bin"), direct(0)), ftn::kMissingOption);
    // A refused opening must leave no trace: no open unit and no created file.
    EXPECT_FALSE(ftn::unit_is_open(7));
    EXPECT_FALSE(fs::exists(path("x.bin")));
}

TEST_F(RuntimeUnits, RecordFieldsOutsideTheRecordAreRefused)
{
    ftn::Record r(8);
    // In a record of 8 bytes a 4-byte field at offset 4 fills bytes 4 to 7 and just fits; at
    // offset 5 it would need byte 8.
    EXPECT_TRUE(r.put_i32(4, 7));
    EXPECT_FALSE(r.put_i32(5, 7));
    // Eight bytes from offset 1 would end one byte behind the record.
    EXPECT_FALSE(r.put_f64(1, 1.0));
    EXPECT_FALSE(r.put_text(6, 4, "abcd"));
    // The largest offset there is: adding the field's 2 bytes wraps round to 1, so a bounds check
    // that compares offset plus size with the length would let it through.
    EXPECT_FALSE(r.put_i16(static_cast<std::size_t>(-1), 1));
    // Reading outside the record answers with zero or an empty text, which cannot be told from
    // such a value stored inside it.
    EXPECT_EQ(r.get_i32(5), 0);
    EXPECT_EQ(r.get_text(6, 4), "");
    // The refused put at offset 5 would have overlapped bytes 5 to 7; the 7 still being whole
    // shows that a refusal changes nothing.
    EXPECT_EQ(r.get_i32(4), 7);
}

// ---------------------------------------------------------------------------
// Formatted sequential files

TEST_F(RuntimeUnits, SequentialLinesWriteRewindRead)
{
    const std::string file = path("ZELMLAST.TMP");
    // Access is left at its default, which gives a formatted sequential unit.
    ftn::OpenOptions o;
    o.status = ftn::Status::Replace;
    ASSERT_EQ(ftn::open_unit(9, file, o), ftn::kOk);
    ASSERT_EQ(ftn::write_line(9, "first"), ftn::kOk);
    // I3 makes "  7" and F6.2 makes "  2.50", so the line is nine characters long without a
    // separator between the fields.
    ASSERT_EQ(ftn::write_unit(9, "(I3,F6.2)", 7, 2.5f), ftn::kOk);
    ASSERT_EQ(ftn::write_line(9, ""), ftn::kOk);
    ASSERT_EQ(ftn::rewind_unit(9), ftn::kOk);
    std::string line;
    ASSERT_EQ(ftn::read_line(9, line), ftn::kOk);
    EXPECT_EQ(line, "first");
    std::int32_t n = 0;
    float x = 0;
    // Each target carries the address and type of a variable; they are filled in the order of the
    // format's descriptors.
    const ftn::ReadTarget targets[] = {&n, &x};
    ASSERT_EQ(ftn::read_from_unit(9, "(I3,F6.2)", targets), ftn::kOk);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(x, 2.5f);
    ASSERT_EQ(ftn::read_line(9, line), ftn::kOk);
    EXPECT_EQ(line, "");
    EXPECT_EQ(ftn::read_line(9, line), ftn::kEndOfFile);
    // A second read at the end answers as the first did, so a loop may ask again without meeting
    // another error.
    EXPECT_EQ(ftn::read_line(9, line), ftn::kEndOfFile);
    ASSERT_EQ(ftn::close_unit(9), ftn::kOk);
    // Each write ends its line with a single line feed, so the empty line is a line feed alone.
    EXPECT_EQ(text_of(file), "first\n  7  2.50\n\n");
}

TEST_F(RuntimeUnits, WritingBehindAReadMakesTheLastRecord)
{
    const std::string file = path("seq.txt");
    write_file(file, "one\ntwo\nthree\n");
    ASSERT_EQ(ftn::open_unit(3, file, {}), ftn::kOk);
    std::string line;
    ASSERT_EQ(ftn::read_line(3, line), ftn::kOk);
    // The unit stands behind "one" at this point. A sequential write cuts off all that follows its
    // record, so "three" goes too, although only "two" is in the place of the new line.
    ASSERT_EQ(ftn::write_line(3, "TWO"), ftn::kOk);
    EXPECT_EQ(ftn::read_line(3, line), ftn::kEndOfFile);
    ASSERT_EQ(ftn::close_unit(3), ftn::kOk);
    EXPECT_EQ(text_of(file), "one\nTWO\n");
}

TEST_F(RuntimeUnits, AppendAndForeignLineEnds)
{
    const std::string file = path("log.txt");
    // The first line ends in carriage return and line feed, the last in nothing at all.
    write_file(file, "dos line\r\nlast without end");
    ftn::OpenOptions o;
    o.position = ftn::Position::Append;
    ASSERT_EQ(ftn::open_unit(3, file, o), ftn::kOk);
    // The last line has no end yet, so this empty write only ends it. The reads below find
    // "appended" directly after it, with no empty line between them.
    ASSERT_EQ(ftn::write_line(3, ""), ftn::kOk);
    ASSERT_EQ(ftn::write_line(3, "appended"), ftn::kOk);
    ASSERT_EQ(ftn::rewind_unit(3), ftn::kOk);
    std::string line;
    ASSERT_EQ(ftn::read_line(3, line), ftn::kOk);
    // The carriage return counts as part of the line end and is not handed to the caller.
    EXPECT_EQ(line, "dos line");
    ASSERT_EQ(ftn::read_line(3, line), ftn::kOk);
    EXPECT_EQ(line, "last without end");
    ASSERT_EQ(ftn::read_line(3, line), ftn::kOk);
    EXPECT_EQ(line, "appended");
}

TEST_F(RuntimeUnits, FailedFormattedWriteLeavesTheFileAsItWas)
{
    const std::string file = path("listing.txt");
    ftn::OpenOptions o;
    o.status = ftn::Status::Replace;
    ASSERT_EQ(ftn::open_unit(10, file, o), ftn::kOk);
    ASSERT_EQ(ftn::write_line(10, "kept"), ftn::kOk);
    // The second record's value does not suit its descriptor: nothing is written.
    EXPECT_EQ(ftn::write_unit(10, "(I3/I3)", 1, "x"), ftn::kFormatError);
    // Here the format itself is broken, by a missing parenthesis, and no value is at fault.
    EXPECT_EQ(ftn::write_unit(10, "(I3", 1), ftn::kFormatError);
    ASSERT_EQ(ftn::close_unit(10), ftn::kOk);
    // In the format with two records the first, "  1", is sound and only the second fails. Its
    // absence here means that no record may go out until all of the statement's records have been
    // formed.
    EXPECT_EQ(text_of(file), "kept\n");
}

// ---------------------------------------------------------------------------
// Binary streams

TEST_F(RuntimeUnits, StreamBytes)
{
    const std::string file = path("Profil.Kvr");
    write_file(file, std::string("\x01\x02\x03", 3));
    ftn::OpenOptions o;
    o.access = ftn::Access::Stream;
    o.status = ftn::Status::Old;
    o.action = ftn::Action::Read;
    ASSERT_EQ(ftn::open_unit(101, file, o), ftn::kOk);
    unsigned char b[2] = {};
    ASSERT_EQ(ftn::read_bytes(101, b, 2), ftn::kOk);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 2);
    // One byte is left of the three and two are asked for: a request that cannot be met in full is
    // an end of file, not a short success.
    EXPECT_EQ(ftn::read_bytes(101, b, 2), ftn::kEndOfFile);
    EXPECT_EQ(ftn::write_bytes(101, b, 1), ftn::kOptionConflict);  // opened for reading only
}

// ---------------------------------------------------------------------------
// Opening, closing, inquiry and their errors

TEST_F(RuntimeUnits, NullDeviceDiscardsAndTouchesNoFile)
{
    const fs::path before = fs::current_path();
    // "NUL" is a relative name, so the test works inside its own directory: a file made under that
    // name by mistake would show up in the check for emptiness below.
    fs::current_path(dir_);
    ftn::OpenOptions o;
    o.status = ftn::Status::Replace;
    EXPECT_EQ(ftn::open_unit(26, "NUL", o), ftn::kOk);
    EXPECT_EQ(ftn::open_unit(27, "nul  ", o), ftn::kOk);  // trailing blanks and case do not matter
    EXPECT_EQ(ftn::write_line(26, "thrown away"), ftn::kOk);
    std::string line;
    // The line written just before is not read back, as the device has no content.
    EXPECT_EQ(ftn::read_line(26, line), ftn::kEndOfFile);
    // Delete on the null device must succeed and remove nothing; the check on /dev/null below
    // guards against the device node being deleted.
    EXPECT_EQ(ftn::close_unit(26, ftn::CloseStatus::Delete), ftn::kOk);
    EXPECT_EQ(ftn::close_unit(27, ftn::CloseStatus::Delete), ftn::kOk);
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_TRUE(fs::exists("/dev/null"));
    // The former folder is restored before TearDown removes the directory, since later tests would
    // otherwise start in a folder that is gone.
    fs::current_path(before);
}

// A record read again, rewritten or read after the unit was opened anew gives what the
// file holds; a unit on the null device says that it discards, a file unit does not.
TEST_F(RuntimeUnits, RecordsReadAgainGiveTheLatestContent)
{
    const std::string file = path("cache.bin");
    ASSERT_EQ(ftn::open_unit(30, file, direct(4, ftn::Status::Replace)), ftn::kOk);
    EXPECT_FALSE(ftn::unit_discards(30));
    ASSERT_EQ(ftn::write_record(30, 2, "abcd", 4), ftn::kOk);
    // The fifth byte stays zero and ends the text for the string comparison.
    char got[5] = {};
    ASSERT_EQ(ftn::read_record(30, 2, got, 4), ftn::kOk);
    EXPECT_STREQ(got, "abcd");
    ASSERT_EQ(ftn::write_record(30, 2, "xy", 2), ftn::kOk);  // a short record is padded with zeros
    // Filled with ones so that the two zeros expected below can only come from the read.
    char again[4] = {1, 1, 1, 1};
    ASSERT_EQ(ftn::read_record(30, 2, again, 4), ftn::kOk);
    EXPECT_EQ(std::string(again, 4), std::string("xy\0\0", 4));
    char part[2] = {};
    ASSERT_EQ(ftn::read_record(30, 2, part, 1), ftn::kOk);
    EXPECT_EQ(part[0], 'x');
    EXPECT_EQ(ftn::read_record(30, 3, got, 4), ftn::kBadRecord);  // never written
    ASSERT_EQ(ftn::close_unit(30, ftn::CloseStatus::Keep), ftn::kOk);

    // The same unit number on the same file again: this read must give what the close left in the
    // file.
    ASSERT_EQ(ftn::open_unit(30, file, direct(4, ftn::Status::Old)), ftn::kOk);
    char fresh[4] = {};
    ASSERT_EQ(ftn::read_record(30, 2, fresh, 4), ftn::kOk);
    EXPECT_EQ(std::string(fresh, 4), std::string("xy\0\0", 4));
    // Two records of 4 bytes, the first of them the gap before record 2.
    EXPECT_EQ(bytes_of(file).size(), 8u);

    ftn::OpenOptions o;
    ASSERT_EQ(ftn::open_unit(31, "NUL", o), ftn::kOk);
    EXPECT_TRUE(ftn::unit_discards(31));
    EXPECT_FALSE(ftn::unit_discards(32));  // not open
}

TEST_F(RuntimeUnits, OpenStatusRules)
{
    const std::string file = path("status.txt");
    ftn::OpenOptions old;
    old.status = ftn::Status::Old;
    // Errors of the system come through as their plain errno value.
    EXPECT_EQ(ftn::open_unit(3, file, old), ENOENT);
    EXPECT_FALSE(ftn::unit_is_open(3));
    write_file(file, "content\n");
    ftn::OpenOptions fresh;
    // New insists that the file does not exist yet, the reverse of Old.
    fresh.status = ftn::Status::New;
    EXPECT_EQ(ftn::open_unit(3, file, fresh), EEXIST);
    ftn::OpenOptions replace;
    replace.status = ftn::Status::Replace;
    ASSERT_EQ(ftn::open_unit(3, file, replace), ftn::kOk);
    // Replace empties the file at the opening, before any write or close.
    EXPECT_EQ(fs::file_size(file), 0u);
    // Replace makes the file but not the folders on the way to it.
    EXPECT_EQ(ftn::open_unit(4, path("no/such/folder.txt"), replace), ENOENT);
    EXPECT_EQ(ftn::open_unit(4, dir_.string(), {}), EISDIR);
    // A name of blanks alone is treated as no name and so as a file not found.
    EXPECT_EQ(ftn::open_unit(4, "   ", {}), ENOENT);
    EXPECT_EQ(ftn::open_unit(-1, file, {}), ftn::kBadUnit);
}

TEST_F(RuntimeUnits, AFileHeldByAnotherUnitIsRefusedAndKept)
{
    const std::string file = path("NG5_HNeu.TMP");
    ASSERT_EQ(ftn::open_unit(5, file, direct(4, ftn::Status::Replace)), ftn::kOk);
    ASSERT_EQ(ftn::write_record(5, 1, "abcd", 4), ftn::kOk);
    // A second unit asking to replace the same file must not empty it.
    EXPECT_EQ(ftn::open_unit(8, file, direct(4, ftn::Status::Replace)), ftn::kAlreadyOpen);
    EXPECT_FALSE(ftn::unit_is_open(8));
    // Four bytes are the one record written by unit 5, so the refused Replace did not truncate the
    // file.
    EXPECT_EQ(fs::file_size(file), 4u);
    EXPECT_EQ(ftn::unit_of_file(file), 5);
    EXPECT_EQ(ftn::unit_of_file(path("./NG5_HNeu.TMP")), 5);  // the same file by another name
    // A file that no unit holds gives -1, which cannot be a unit since negative numbers are
    // refused at the opening.
    EXPECT_EQ(ftn::unit_of_file(path("other")), -1);
    // Reopening the same unit on the same file is allowed.
    EXPECT_EQ(ftn::open_unit(5, file, direct(4, ftn::Status::Old)), ftn::kOk);
}

TEST_F(RuntimeUnits, ReopeningAUnitClosesItsFormerFile)
{
    ftn::OpenOptions o;
    o.status = ftn::Status::Replace;
    ASSERT_EQ(ftn::open_unit(3, path("a.txt"), o), ftn::kOk);
    ASSERT_EQ(ftn::write_line(3, "in a"), ftn::kOk);
    // There is no close in between: opening a unit in use closes its former file first, which also
    // brings the line still held to a.txt.
    ASSERT_EQ(ftn::open_unit(3, path("b.txt"), o), ftn::kOk);
    EXPECT_EQ(ftn::unit_file_name(3), path("b.txt"));
    // Read while unit 3 is open on b.txt, so the line must have arrived through the implied close.
    EXPECT_EQ(text_of(path("a.txt")), "in a\n");
}

TEST_F(RuntimeUnits, CloseWithDeleteAndUnitsThatAreNotOpen)
{
    const std::string file = path("NG1_HNeu.TMP");
    ASSERT_EQ(ftn::open_unit(20, file, direct(1556, ftn::Status::Replace)), ftn::kOk);
    EXPECT_TRUE(ftn::unit_is_open(20));
    EXPECT_EQ(ftn::unit_record_length(20), 1556);
    ASSERT_EQ(ftn::close_unit(20, ftn::CloseStatus::Delete), ftn::kOk);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(ftn::unit_is_open(20));
    EXPECT_EQ(ftn::close_unit(20), ftn::kOk);  // closing again does nothing

    char b[4];
    std::string line;
    // A unit has to be opened before use; these calls report a bad unit and do not open one on the
    // caller's behalf.
    EXPECT_EQ(ftn::write_line(99, "x"), ftn::kBadUnit);  // no file "fort.99" appears
    EXPECT_EQ(ftn::read_line(99, line), ftn::kBadUnit);
    EXPECT_EQ(ftn::write_record(99, 1, b, 4), ftn::kBadUnit);
    EXPECT_EQ(ftn::rewind_unit(99), ftn::kBadUnit);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(RuntimeUnits, DeleteOnCloseFindsTheFileItOpened)
{
    const fs::path before = fs::current_path();
    fs::create_directory(dir_ / "run");
    fs::current_path(dir_ / "run");
    ftn::OpenOptions o;
    o.status = ftn::Status::Replace;
    // Both names are relative and are resolved against "run", the working folder at the time of
    // the opening.
    ASSERT_EQ(ftn::open_unit(9, "ZELMLAST.TMP", o), ftn::kOk);
    ASSERT_EQ(ftn::open_unit(10, "X.X", o), ftn::kOk);
    // The working folder changes and holds a file of the same name.
    fs::current_path(dir_);
    write_file(path("ZELMLAST.TMP"), "not the scratch file\n");
    // By now the bare name means another file. The close has to remove the one it opened in "run"
    // and leave the one in the current folder.
    ASSERT_EQ(ftn::close_unit(9, ftn::CloseStatus::Delete), ftn::kOk);
    EXPECT_FALSE(fs::exists(dir_ / "run" / "ZELMLAST.TMP"));
    EXPECT_EQ(text_of(path("ZELMLAST.TMP")), "not the scratch file\n");
    // A file that was replaced behind the unit's back is left alone.
    fs::remove(dir_ / "run" / "X.X");
    // Same path, different file: the name alone is not enough to decide on a deletion, and the
    // close must see that the file is no longer its own.
    write_file((dir_ / "run" / "X.X").string(), "someone else's\n");
    // Leaving the file alone is not reported as an error.
    ASSERT_EQ(ftn::close_unit(10, ftn::CloseStatus::Delete), ftn::kOk);
    EXPECT_TRUE(fs::exists(dir_ / "run" / "X.X"));
    // Back out of the test directory before TearDown removes it.
    fs::current_path(before);
}

TEST_F(RuntimeUnits, OperationsThatDoNotSuitTheUnit)
{
    ASSERT_EQ(ftn::open_unit(5, path("d.bin"), direct(8, ftn::Status::Replace)), ftn::kOk);
    ASSERT_EQ(ftn::open_unit(3, path("s.txt"), {}), ftn::kOk);
    char b[8] = {};
    std::string line;
    // Unit 5 is open for direct access and unit 3 for sequential lines. Calls meant for another
    // kind of access answer with a conflict, which keeps them apart from calls on units that are
    // not open.
    EXPECT_EQ(ftn::write_line(5, "x"), ftn::kOptionConflict);
    EXPECT_EQ(ftn::read_line(5, line), ftn::kOptionConflict);
    EXPECT_EQ(ftn::rewind_unit(5), ftn::kOptionConflict);
    EXPECT_EQ(ftn::write_record(3, 1, b, 8), ftn::kOptionConflict);
    EXPECT_EQ(ftn::read_bytes(3, b, 1), ftn::kOptionConflict);
}

// Opens a file that may only be read with the default action; answers 0
// when it opened for reading and refused the write.
int OpenReadOnlyFile(const std::string& file)
{
    // Each step has its own number because the result can serve as the exit code of a child
    // process, where a failed expectation would not be counted in the parent.
    if (ftn::open_unit(3, file, {}) != ftn::kOk) return 1;
    std::string line;
    if (ftn::read_line(3, line) != ftn::kOk || line != "data") return 2;
    // The opening fell back to reading without an error, so the missing right to write shows up
    // only here.
    if (ftn::write_line(3, "x") != ftn::kOptionConflict) return 3;
    return 0;
}

TEST_F(RuntimeUnits, ReadOnlyFileOpensForReading)
{
    const std::string file = path("ro.txt");
    write_file(file, "data\n");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(OpenReadOnlyFile(file), 0);
    } else {
        // File permissions do not bind the superuser: the check runs in a child
        // process as an unprivileged user.
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
        // mkdtemp makes the directory for its owner only, so it was opened up for the other user
        // just before. In the child the group is given up first, since after setuid the right to
        // change it is gone. Exit code 9 means that this step failed; codes 1 to 3 come from
        // OpenReadOnlyFile.
        EXPECT_EXIT(
            {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(9);
                std::_Exit(OpenReadOnlyFile(file));
            },
            ::testing::ExitedWithCode(0), "");
    }
    EXPECT_EQ(text_of(file), "data\n");
}

TEST_F(RuntimeUnits, LinesReachTheFileWhenTheProcessEndsWithUnitsOpen)
{
    const std::string file = path("X.X");
    // The child ends through std::exit with no close. That call still runs exit handlers and
    // static destructors, which gives the runtime its chance to write the held line; std::_Exit
    // would skip them.
    EXPECT_EXIT(
        {
            ftn::OpenOptions o;
            o.status = ftn::Status::Replace;
            ftn::open_unit(10, file, o);
            ftn::write_line(10, "last words");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Read by the parent, after the child has ended.
    EXPECT_EQ(text_of(file), "last words\n");
}

// A file opened to take its name at the close: a link planted at the name is
// never followed, two units on one name do not meet, a Delete close leaves
// nothing, and a Keep close puts the file in the link's place.
TEST_F(RuntimeUnits, FileThatTakesItsNameAtTheCloseFollowsNoLink)
{
    const std::string victim = path("victim");
    write_file(victim, "keep me");
    const std::string file = path("pos.kvc");
    fs::create_symlink(victim, file);
    ASSERT_EQ(ftn::open_unit(352, file, direct(16, ftn::Status::ReplaceAtClose)), ftn::kOk);
    // The same name a second time is no conflict here, unlike with Replace, because each unit
    // works on a file of its own until its close.
    ASSERT_EQ(ftn::open_unit(353, file, direct(16, ftn::Status::ReplaceAtClose)), ftn::kOk);
    ftn::Record r(16);
    r.put_i32(0, 42);
    ASSERT_EQ(r.write(352, 1), ftn::kOk);
    ftn::Record back(16);
    // Reading back works before the close, while the name still belongs to the link.
    ASSERT_EQ(back.read(352, 1), ftn::kOk);
    EXPECT_EQ(back.get_i32(0), 42);
    EXPECT_EQ(text_of(victim), "keep me");
    EXPECT_EQ(ftn::close_unit(353, ftn::CloseStatus::Delete), ftn::kOk);
    // Delete removed the file of unit 353 alone; what stands at the name was never its property.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(ftn::close_unit(352, ftn::CloseStatus::Keep), ftn::kOk);
    // Keep replaces the link itself, so the name is now an ordinary file with the one 16-byte
    // record, and the link's target is unchanged.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(bytes_of(file).size(), 16u);
    EXPECT_EQ(text_of(victim), "keep me");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before the comparison.
    // Exactly two names also means that no temporary file is left.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"pos.kvc", "victim"}));
}

// ---------------------------------------------------------------------------
// Scratch units: every step answers as on a file replaced at the opening.

// One script of direct-access steps; each step's status and the bytes read.
std::vector<std::string> direct_script(int unit, int recl, const std::vector<int>& writes)
{
    // The log holds one line a step in a fixed order: the writes, two refused writes, seven reads,
    // a read too long and the count. Tests pick lines by index, so for three writes index 3 is the
    // first refused write and 13 the count; a new step shifts them.
    std::vector<std::string> seen;
    // The bytes are taken by reference and turned into text only inside, so the log shows a buffer
    // as the call left it.
    auto note = [&](const std::string& step, int status, const std::vector<unsigned char>& bytes = {}) {
        std::string text = step + " -> " + std::to_string(status);
        for (unsigned char b : bytes) text += " " + std::to_string(b);
        seen.push_back(text);
    };
    for (int rec : writes) {
        // The remainder fits the number into one byte and still tells neighbours apart: record
        // 70000 gives 222 and 69999 gives 221.
        const std::vector<unsigned char> two{static_cast<unsigned char>(rec % 251), 7};  // short: padded
        note("write " + std::to_string(rec), ftn::write_record(unit, rec, two.data(), two.size()));
    }
    const std::vector<unsigned char> longer(static_cast<std::size_t>(recl) + 1, 1);
    note("write too long", ftn::write_record(unit, 1, longer.data(), longer.size()));
    // Only one byte is offered, so the record number is the sole reason for the refusal.
    note("write 0", ftn::write_record(unit, 0, longer.data(), 1));
    // max_element must not be dereferenced for an empty list, so without writes the end counts as
    // 0.
    const int last = writes.empty() ? 0 : *std::max_element(writes.begin(), writes.end());
    // The reads crowd round both ends of the file. For writes {2, 5, 1} they are 0, 1, 2, 4, 5, 6
    // and 7; without writes some numbers are negative or come twice, which does no harm.
    for (int rec : {0, 1, 2, last - 1, last, last + 1, last + 2}) {
        // Filled with nines, so a refused read that touches the buffer shows up in the log.
        std::vector<unsigned char> four(4, 9);
        note("read " + std::to_string(rec), ftn::read_record(unit, rec, four.data(), four.size()), four);
    }
    std::vector<unsigned char> whole(static_cast<std::size_t>(recl) + 1, 9);
    note("read too long", ftn::read_record(unit, 1, whole.data(), whole.size()));
    int count = -1;
    // The status is taken in a statement of its own, because the order in which arguments are
    // evaluated is open and count might be read before it is set.
    const int counted = ftn::record_count(unit, count);
    // Just the low byte of the count is logged: 70000 appears as 112.
    note("count", counted, {static_cast<unsigned char>(count % 256)});
    return seen;
}

TEST_F(RuntimeUnits, ScratchRecordsAnswerAsAReplacedFile)
{
    // Records written out of order and with gaps; the last case lies beyond
    // the part kept in memory (64 MB: record 70,000 of 1,024 bytes).
    const std::vector<std::vector<int>> cases = {{}, {1}, {3}, {2, 5, 1}, {4, 4, 2}, {10, 70000, 69999}};
    for (const auto& writes : cases) {
        const int recl = 1024;
        ASSERT_EQ(ftn::open_unit(5, path("NG5_HNeu.TMP"), direct(recl, ftn::Status::Replace)), ftn::kOk);
        ASSERT_EQ(ftn::open_unit(6, path("scratch"), direct(recl, ftn::Status::Scratch)), ftn::kOk);
        // Both units go through the same steps, the file acting as the model for the scratch unit.
        const auto file = direct_script(5, recl, writes);
        const auto scratch = direct_script(6, recl, writes);
        EXPECT_EQ(scratch, file) << "writes: " << writes.size();
        EXPECT_EQ(ftn::close_unit(5, ftn::CloseStatus::Delete), ftn::kOk);
        // Keep is accepted for a scratch unit but keeps nothing, as the empty directory at the end
        // of the test confirms.
        EXPECT_EQ(ftn::close_unit(6, ftn::CloseStatus::Keep), ftn::kOk);
    }
    // By hand, for {2, 5, 1}: record 3 lies in a gap (zeros), 6 behind the end.
    ASSERT_EQ(ftn::open_unit(6, path("scratch"), direct(8, ftn::Status::Scratch)), ftn::kOk);
    // The equality above would also hold if both kinds were wrong in the same way, so one case is
    // checked against fixed values.
    const auto seen = direct_script(6, 8, {2, 5, 1});
    EXPECT_EQ(seen[3], "write too long -> " + std::to_string(ftn::kRecordTooLong));
    EXPECT_EQ(seen[5], "read 0 -> " + std::to_string(ftn::kBadRecord) + " 9 9 9 9");
    // Status 0, then the two bytes written, 1 and 7, then the zeros that fill up the short record.
    EXPECT_EQ(seen[6], "read 1 -> 0 1 7 0 0");
    EXPECT_EQ(seen[7], "read 2 -> 0 2 7 0 0");
    // Index 8 is the read of last - 1, here record 4, which was never written.
    EXPECT_EQ(seen[8], "read 4 -> 0 0 0 0 0");
    EXPECT_EQ(seen[10], "read 6 -> " + std::to_string(ftn::kBadRecord) + " 9 9 9 9");
    EXPECT_EQ(seen[12], "read too long -> " + std::to_string(ftn::kShortRecord));
    EXPECT_EQ(seen[13], "count -> 0 5");
    // Nothing of a scratch unit is a file, open or closed.
    EXPECT_EQ(ftn::unit_of_file(path("scratch")), -1);
    EXPECT_EQ(ftn::close_unit(6), ftn::kOk);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(RuntimeUnits, ScratchLinesAnswerAsAReplacedFile)
{
    auto script = [](int unit) {
        std::vector<std::string> seen;
        // Starts with a text so that the first read, at the end of an empty unit, shows whether it
        // clears the line: the log has "-1:" and not "-1:x".
        std::string line = "x";
        auto read = [&] {
            const int st = ftn::read_line(unit, line);
            seen.push_back(std::to_string(st) + ":" + line);
        };
        read();  // nothing written yet
        for (const char* text : {"   1", "", "a\r", "last"})
            seen.push_back(std::to_string(ftn::write_line(unit, text)));
        seen.push_back(std::to_string(ftn::flush_unit(unit)));
        seen.push_back(std::to_string(ftn::rewind_unit(unit)));
        read();
        read();
        // Two of four lines have been read, so "cut" takes the third place and the fourth line is
        // lost with it.
        seen.push_back(std::to_string(ftn::write_line(unit, "cut")));  // behind a read: the rest goes
        read();
        seen.push_back(std::to_string(ftn::rewind_unit(unit)));
        // Five reads for three lines, so the end is met twice in a row.
        for (int i = 0; i < 5; ++i) read();
        // A write after the end has been met adds a line and removes none.
        seen.push_back(std::to_string(ftn::write_line(unit, "after the end")));
        seen.push_back(std::to_string(ftn::rewind_unit(unit)));
        for (int i = 0; i < 5; ++i) read();
        return seen;
    };
    ftn::OpenOptions file;
    file.status = ftn::Status::Replace;
    ftn::OpenOptions scratch;
    scratch.status = ftn::Status::Scratch;
    ASSERT_EQ(ftn::open_unit(9, path("ZELMLAST.TMP"), file), ftn::kOk);
    ASSERT_EQ(ftn::open_unit(19, path("ZELMLAST.TMP"), scratch), ftn::kOk);  // a name of a file is no conflict
    const auto fromFile = script(9);
    // The script runs on the file first and then on the scratch unit, while both are open under
    // one name.
    const auto fromScratch = script(19);
    EXPECT_EQ(fromScratch, fromFile);
    // By hand: the second line read, then "cut" ends the file after it.
    const std::vector<std::string> expected = {"-1:",
                                               "0",
                                               "0",
                                               "0",
                                               "0",
                                               "0",
                                               "0",
                                               "0:   1",
                                               "0:",
                                               "0",
                                               "-1:",
                                               "0",
                                               "0:   1",
                                               "0:",
                                               "0:cut",
                                               "-1:",
                                               "-1:",
                                               "0",
                                               "0",
                                               "0:   1",
                                               "0:",
                                               "0:cut",
                                               "0:after the end",
                                               "-1:"};
    EXPECT_EQ(fromScratch, expected);
    ASSERT_EQ(ftn::close_unit(9), ftn::kOk);
    // The file's bytes confirm the script from outside: four lines, the empty one as a line feed
    // alone.
    EXPECT_EQ(text_of(path("ZELMLAST.TMP")), "   1\n\ncut\nafter the end\n");
    ASSERT_EQ(ftn::close_unit(19, ftn::CloseStatus::Keep), ftn::kOk);
    EXPECT_EQ(text_of(path("ZELMLAST.TMP")), "   1\n\ncut\nafter the end\n");  // the file is not the scratch unit's
}

// A short write over a whole record leaves zero bytes behind its end, and a
// unit closed or opened anew right after a record call is the unit then open.
TEST_F(RuntimeUnits, ShortWritesOverWholeRecordsAndUnitsClosedBetweenCalls)
{
    for (const ftn::Status status : {ftn::Status::Replace, ftn::Status::Scratch}) {
        ASSERT_EQ(ftn::open_unit(6, path("NG7_HNeu.TMP"), direct(8, status)), ftn::kOk);
        // All bits set, so that each zero expected behind the short write must really have been
        // written over an old byte.
        const std::vector<unsigned char> full(8, 0xFF), two{1, 2};
        ASSERT_EQ(ftn::write_record(6, 1, full.data(), full.size()), ftn::kOk);
        ASSERT_EQ(ftn::write_record(6, 1, two.data(), two.size()), ftn::kOk);
        std::vector<unsigned char> back(8, 9);
        ASSERT_EQ(ftn::read_record(6, 1, back.data(), back.size()), ftn::kOk);
        EXPECT_EQ(back, (std::vector<unsigned char>{1, 2, 0, 0, 0, 0, 0, 0}));
        ASSERT_EQ(ftn::close_unit(6, ftn::CloseStatus::Delete), ftn::kOk);
        // The same call succeeded just before the close, so anything remembered from it about the
        // unit or its record would show here.
        EXPECT_EQ(ftn::read_record(6, 1, back.data(), back.size()), ftn::kBadUnit);
        // The same number with half the record length. Writing 8 bytes below is too long only if
        // the length is that of the new unit and not the former 8.
        ASSERT_EQ(ftn::open_unit(6, path("NG7_HNeu.TMP"), direct(4, status)), ftn::kOk);
        EXPECT_EQ(ftn::read_record(6, 1, back.data(), 4), ftn::kBadRecord);  // the new unit, empty
        EXPECT_EQ(ftn::write_record(6, 1, full.data(), full.size()), ftn::kRecordTooLong);
        ftn::close_all_units();
        EXPECT_EQ(ftn::write_record(6, 1, two.data(), two.size()), ftn::kBadUnit);
    }
}

TEST_F(RuntimeUnits, ScratchUnitsThatCannotBe)
{
    // One set of options is mended step by step, so each opening meets the next objection; the
    // order of the steps matters.
    ftn::OpenOptions o;
    o.status = ftn::Status::Scratch;
    o.access = ftn::Access::Stream;
    EXPECT_EQ(ftn::open_unit(7, path("s"), o), ftn::kOptionConflict);
    o.access = ftn::Access::Direct;
    EXPECT_EQ(ftn::open_unit(7, path("s"), o), ftn::kMissingOption);  // no record length
    o.recl = 8;
    o.action = ftn::Action::Read;
    EXPECT_EQ(ftn::open_unit(7, path("s"), o), ftn::kMissingOption);  // nothing to read, ever
    // The action is still Read here, yet the blank name is what gets reported, so the name is
    // checked first.
    EXPECT_EQ(ftn::open_unit(7, "   ", o), ENOENT);
    o.action = ftn::Action::ReadWrite;
    // Scratch with "NUL" gives a unit that discards and not one that keeps records in memory.
    EXPECT_EQ(ftn::open_unit(7, "NUL", o), ftn::kOk);  // the null device stays the null device
    EXPECT_TRUE(ftn::unit_discards(7));
    EXPECT_FALSE(ftn::unit_is_open(8));
    // Neither the refused openings nor the null device created a file.
    EXPECT_TRUE(fs::is_empty(dir_));
}

// Needs neither units nor files and so does without the fixture. The texts cover the runtime's own
// codes and known errno values; other numbers share a general text.
TEST(RuntimeIostatText, EveryStatusHasAText)
{
    EXPECT_EQ(ftn::iostat_text(ftn::kOk), "kein Fehler");
    EXPECT_EQ(ftn::iostat_text(ftn::kBadRecord), "Satznummer ungueltig oder Satz nicht vorhanden");
    EXPECT_EQ(ftn::iostat_text(ENOENT), "Datei nicht gefunden");
    // The number is put into the general text, so an unknown status can still be identified from
    // the message.
    EXPECT_EQ(ftn::iostat_text(12345), "Fehler des Betriebssystems (12345)");
}

}  // namespace
