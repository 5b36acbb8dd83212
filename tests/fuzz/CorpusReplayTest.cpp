// Every file of fuzz/corpus/<target>/ through its target's function, one test per file, so that each
// build replays the corpus without libFuzzer. A round trip that disagrees fails the file's test
// with the target's description instead of aborting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"
#include "platform/base/Log.h"

namespace {

namespace fs = std::filesystem;
using tessary::fuzz::Target;

// Built from the source directory, so the working directory of the test run does not matter.
const fs::path kCorpus = fs::path(TESSARY_SOURCE_DIR) / "fuzz" / "corpus";

struct CorpusFile {
    std::string target;
    fs::path path;
};

// GoogleTest finds this by argument-dependent lookup and prints the path as the parameter's value.
void PrintTo(const CorpusFile& file, std::ostream* out) { *out << file.path.string(); }

std::vector<CorpusFile> CorpusFiles() {
    std::vector<CorpusFile> files;
    for (const Target& target : tessary::fuzz::Targets()) {
        std::error_code ec;
        // With the error code a missing directory gives an empty range instead of an exception.
        // The target then has no files here, and the coverage test below fails for it.
        for (const auto& entry : fs::directory_iterator(kCorpus / std::string(target.name), ec))
            if (entry.is_regular_file()) files.push_back({std::string(target.name), entry.path()});
    }
    // Directory order is unspecified; sorting by path keeps the order of the tests stable.
    std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
    return files;
}

// Reads in binary mode so that no byte is translated. An empty file gives an empty string.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A type of its own, so that the test's catch takes only round trip mismatches and other
// exceptions still reach GoogleTest.
struct RoundTripMismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CorpusReplay : public testing::TestWithParam<CorpusFile> {
protected:
    void SetUp() override {
        tessary::fuzz::SetMismatchHandler([](const std::string& message) { throw RoundTripMismatch(message); });
    }
    // The handler is shared by all targets, so the throwing one must not outlast the test.
    void TearDown() override { tessary::fuzz::SetMismatchHandler(nullptr); }
    platform::ScopedLogCapture log_;
};

TEST_P(CorpusReplay, ReadsAndReadsBackTheSame) {
    const CorpusFile& file = GetParam();
    const Target* target = tessary::fuzz::FindTarget(file.target);
    ASSERT_NE(target, nullptr);
    const std::string bytes = Bytes(file.path);
    try {
        target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    } catch (const RoundTripMismatch& e) {
        FAIL() << file.path << ": " << e.what();
    }
}

// GoogleTest accepts only letters, digits and underscores here, so a file "a-1.bin" of target "t"
// becomes "t_a_1_bin". Names must also be unique: "a-1.bin" and "a_1.bin" in one target would
// collide.
std::string TestName(const testing::TestParamInfo<CorpusFile>& info) {
    std::string name = info.param.target + "_" + info.param.path.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusReplay, testing::ValuesIn(CorpusFiles()), TestName);

// A target without seeds would replay nothing and pass unseen.
TEST(CorpusReplayCoverage, EveryTargetHasSeeds) {
    for (const Target& target : tessary::fuzz::Targets()) {
        size_t count = 0;
        for (const CorpusFile& file : CorpusFiles()) count += file.target == target.name;
        EXPECT_GE(count, 3u) << target.name << " has too few files in " << (kCorpus / std::string(target.name));
    }
}

}  // namespace
