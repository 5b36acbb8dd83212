#pragma once
// The fuzz targets: one plain function per reader, taking any bytes. Each reads the bytes as its
// reader would meet them, writes back what it read, reads that again and checks that both reads
// agree; a disagreement goes to the mismatch handler (by default: a message on stderr and abort, so
// that libFuzzer keeps the input). Inputs the reader rejects with its documented error are fine;
// any other exception leaves the function.
//
// The libFuzzer programs (fuzz/FuzzMain.cpp, one per target) and the corpus replay of the tests
// (tests/fuzz/) call the same functions, so the corpus in fuzz/corpus/<name>/ runs in every build.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessary::fuzz {

using TargetFunction = void (*)(const uint8_t* data, size_t size);

struct Target {
    std::string_view name;  // also the corpus folder: fuzz/corpus/<name>/
    TargetFunction run;
};

// prefs.json as the preference store reads it at start-up.
void PreferenceFile(const uint8_t* data, size_t size);
// The stored save entry (Base64 of GZip of UTF-16LE container JSON, or plain container JSON), read
// by the save storage with every record type of the game registered.
void SaveEntry(const uint8_t* data, size_t size);
// A registered record read from JSON through its field table. The first line names the type (its
// full name); a line that names none picks one of the readable types by a hash of the line.
void Records(const uint8_t* data, size_t size);
// A level file of content/levels, then the level checks (with a bounded solver).
void LevelFile(const uint8_t* data, size_t size);
// A localization sheet. The first byte chooses the form: 'c' CSV, anything else TSV; the rest is
// the sheet's text.
void LocalizationSheet(const uint8_t* data, size_t size);
// One document of the content catalog.
void ContentCatalog(const uint8_t* data, size_t size);

std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

// Called with a description when a round trip disagrees. It should not return (throwing is fine);
// when it returns, the process aborts.
using MismatchHandler = void (*)(const std::string& message);
void SetMismatchHandler(MismatchHandler handler);
[[noreturn]] void Mismatch(std::string_view target, const std::string& what);

// Registers every type the game's content and saves name (the same layers, in the same order, as a
// start of the game). Idempotent.
void RegisterGameTypesOnce();

}  // namespace tessary::fuzz
