// Kit::BinaryReader: every kind of read, in either byte order, over fuzzed bytes.
//
// Input: byte order, the number of steps, the steps (a kind each, Seek and Skip with a 32-bit
// offset), then the bytes the reader reads.
#include "FuzzSeeds.h"

#include "kit/resource/BinaryReader.h"

#include <exception>
#include <string>

namespace {

// The target reads the step count from a single byte, so steps can be at most 255 bytes long; a
// longer string would have its count cut and its tail read as data.
std::string Program(std::uint8_t order, const std::string& steps, const std::string& bytes) {
    return std::string(1, static_cast<char>(order)) + static_cast<char>(steps.size()) + steps + bytes;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const std::string all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::string bytes = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x00\x00\x80\x3F", 12) +
                              std::string("\x03\x00\x00\x00" "abc" "name\0tail", 16);
    seeds.Add("every-read-little", Program(0, all, bytes));
    seeds.Add("every-read-big", Program(1, all, bytes));
    seeds.Add("strings", Program(1, std::string{12, 13, 12}, std::string("\x00\x00\x00\x02hi\0\0\0\x05", 10)));
    // Four offset bytes follow 14 and 15, so 6 and 1 run as reads in between. The final 16 has no
    // offset left to take, which covers a step cut off at the end of the program.
    seeds.Add("seek-and-skip", Program(0, std::string{14, 0, 0, 0, 4, 6, 15, 0, 0, 0, 2, 1, 16}, bytes));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t order = input.Byte();
    const std::size_t count = input.Byte();
    const std::string steps(input.Take(count));
    const std::string_view bytes = input.Rest();
    Kit::BinaryReader reader(bytes.data(), bytes.size());
    // The remainder keeps the cast within 0 to 2 for any input byte: 4 gives 1, 255 gives 0.
    reader.SetEndianness(static_cast<Kit::Endianness>(order % 3));
    // This reads from the storage of steps, which must outlive the loop.
    KorvaneFuzz::Input program(reinterpret_cast<const std::uint8_t*>(steps.data()), steps.size());
    // Each pass takes at least the kind byte, even when the read throws, so at most 255 passes
    // run.
    while (program.Left() > 0) {
        try {
            switch (program.Byte() % 18) {
            case 0: reader.ReadChar(); break;
            case 1: reader.ReadInt8(); break;
            case 2: reader.ReadUByte(); break;
            case 3: reader.ReadInt16(); break;
            case 4: reader.ReadUInt16(); break;
            case 5: reader.ReadInt32(); break;
            case 6: reader.ReadUInt32(); break;
            case 7: reader.ReadInt64(); break;
            case 8: reader.ReadUInt64(); break;
            case 9: reader.ReadFloat(); break;
            case 10: reader.ReadDouble(); break;
            case 11: {
                char buffer[64];
                // The length is the next program byte, which then does not run as a step: in 11,
                // 12, 13 the 12 is a length. The remainder allows 0 to 64, never more than buffer
                // holds.
                reader.Read(buffer, static_cast<std::int32_t>(program.Byte() % 65));
                break;
            }
            case 12: reader.ReadString(); break;
            case 13: reader.ReadCString(); break;
            // The cast makes large words negative, 0xFFFFFFFF becoming -1, so seeks go backwards
            // too.
            case 14: reader.Seek(static_cast<std::int32_t>(program.Word()), Kit::SeekOffsetType::Start); break;
            case 15: reader.Seek(static_cast<std::int32_t>(program.Word()), Kit::SeekOffsetType::Current); break;
            case 16: reader.Seek(static_cast<std::int32_t>(program.Word()), Kit::SeekOffsetType::End); break;
            case 17: reader.Skip(static_cast<std::int32_t>(program.Word())); break;
            }
            reader.GetPosition();
        } catch (const std::exception&) {
            // A failed read is the reader's answer to damaged data; the next step goes on from there.
        }
    }
    // Outside the try, so an exception here ends the run as a failure.
    reader.ToVector();
    return 0;
}
