// Replay driver for the fuzz targets when they are not built with libFuzzer:
// runs every file of the seed corpus, then a fixed series of mutations of
// each seed (bit flips, truncations, splices, random bytes), so that every
// build feeds each parser hostile input under the sanitizers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

void Run(const Bytes& input)
{
    // A copy in a buffer of exactly its size, so reads past the end are seen.
    std::vector<uint8_t> exact(input.begin(), input.end());
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

Bytes Mutate(const Bytes& seed, std::mt19937& random)
{
    Bytes out = seed;
    const int kind = static_cast<int>(random() % 5);
    if (out.empty() || kind == 4) {
        out.resize(random() % 512);
        for (auto& b : out)
            b = static_cast<uint8_t>(random());
        return out;
    }
    switch (kind) {
    case 0: // flip bits
        for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n)
            out[random() % out.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        break;
    case 1: // truncate
        out.resize(random() % out.size());
        break;
    case 2: // overwrite with extreme bytes
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            out[random() % out.size()] = (random() & 1) ? 0xFF : 0x00;
        break;
    case 3: { // duplicate a slice
        const size_t from = random() % out.size();
        const size_t length = random() % (out.size() - from + 1);
        out.insert(out.begin() + static_cast<long>(random() % out.size()), seed.begin() + static_cast<long>(from),
                   seed.begin() + static_cast<long>(from + length));
        break;
    }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (!std::filesystem::is_directory(argv[i], error))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream file(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    seeds.emplace_back();
    std::mt19937 random(12345);
    size_t runs = 0;
    for (const Bytes& seed : seeds) {
        Run(seed);
        ++runs;
        for (int n = 0; n < 2000; ++n, ++runs)
            Run(Mutate(seed, random));
    }
    std::printf("fuzz replay: %zu seeds, %zu inputs, no fault\n", seeds.size(), runs);
    return 0;
}
