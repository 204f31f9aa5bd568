// The driver of fuzz targets in the normal build: it feeds the target every seed of
// its corpus, then a fixed series of mutations of them (bytes flipped, cut, doubled,
// spliced, set to extreme values), so that the readers' defences are exercised by
// every test run and not only by the fuzz build.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void run(const Bytes& input)
{
    // A copy of exactly the input's size, so that an over-read is not hidden by
    // the rest of a larger buffer.
    std::vector<uint8_t> copy(input);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

Bytes mutate(const Bytes& seed, const Bytes& other, std::mt19937& random)
{
    Bytes out = seed;
    const int steps = 1 + int(random() % 4);
    for (int step = 0; step < steps; ++step) {
        const size_t size = out.size();
        switch (random() % 7) {
        case 0: // flip a bit
            if (size)
                out[random() % size] ^= uint8_t(1u << (random() % 8));
            break;
        case 1: // cut the end
            if (size)
                out.resize(random() % size);
            break;
        case 2: { // an extreme byte, in lengths and counts
            static const uint8_t extremes[] = { 0x00, 0xFF, 0x7F, 0x80, 0xFE, 0x01 };
            if (size)
                out[random() % size] = extremes[random() % std::size(extremes)];
            break;
        }
        case 3: { // a run of 0xFF, a huge length in any width
            if (size) {
                const size_t at = random() % size;
                for (size_t i = at; i < size && i < at + 4; ++i)
                    out[i] = 0xFF;
            }
            break;
        }
        case 4: { // repeat a slice
            if (size) {
                const size_t at = random() % size;
                const size_t len = 1 + random() % std::min<size_t>(size - at, 64);
                Bytes slice(out.begin() + at, out.begin() + at + len);
                out.insert(out.begin() + at, slice.begin(), slice.end());
            }
            break;
        }
        case 5: { // splice another seed
            if (!other.empty() && size) {
                const size_t at = random() % size;
                const size_t from = random() % other.size();
                out.resize(at);
                out.insert(out.end(), other.begin() + from, other.end());
            }
            break;
        }
        default: // remove a byte
            if (size)
                out.erase(out.begin() + (random() % size));
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                seeds.push_back(readFile(file));
        } else if (std::filesystem::is_regular_file(path)) {
            seeds.push_back(readFile(path));
        } else {
            std::fprintf(stderr, "fuzz replay: %s not found\n", argv[i]);
            return 2;
        }
    }
    seeds.push_back({});

    for (const Bytes& seed : seeds)
        run(seed);

    std::mt19937 random(20261217);
    const int perSeed = 2000 / int(seeds.size()) + 1;
    for (size_t s = 0; s < seeds.size(); ++s)
        for (int n = 0; n < perSeed; ++n)
            run(mutate(seeds[s], seeds[random() % seeds.size()], random));

    std::printf("fuzz replay: %zu seeds, %d mutations each\n", seeds.size(), perSeed);
    return 0;
}
