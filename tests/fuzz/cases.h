// Cases of the hostile-input run: command lines for the core and the files put beside them.
// A case is made from a seed alone, so that any case of a run can be made again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

struct Case {
  std::string origin;                        // how it was made, for the failure report
  std::vector<std::string> lines;            // command lines, in order
  std::map<std::string, std::string> files;  // file name -> bytes, written before the run
  std::vector<std::string> fifos;            // names made FIFOs (no writer) before the run
  std::vector<std::string> folders;          // names made folders before the run
  std::uint64_t fileLimit = 0;               // RLIMIT_FSIZE of the run in bytes (0: none)
};

// What the cases are made of, gathered once from the source tree and from files the core saved.
struct Material {
  std::vector<std::string> mainKeywords;  // MAIN's tables
  // Keyword tables of the modules, each with the lines that enter its module from MAIN (empty
  // when not known: the block is entered by a random MAIN command).
  std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> tables;
  struct Transcript {
    std::string name;
    std::vector<std::string> lines;
    std::map<std::string, std::string> files;
  };
  std::vector<Transcript> transcripts;
  // Files saved by the core from a model that uses every kind of element: name -> bytes.
  std::map<std::string, std::string> saved;
};

// Keyword tables of core/**/*.cpp and the transcripts tests/**/*.in (with NAME.files/) under
// the source directory.
Material gatherSources(const std::filesystem::path& sourceDir);
// The model script whose SAVE and MAP SAVE lines write the files that the file cases corrupt.
std::vector<std::string> savingScript();
// The names savingScript writes, with the command lines that read each back.
const std::vector<std::pair<std::string, std::vector<std::string>>>& savedFiles();

// Case number n of the run with this seed: module blocks, a mutated transcript or a corrupted
// saved file, in turn. Some cases run under a file-size limit, and some have a FIFO or a folder
// in place of a file they read or write (drawn apart from the lines, which stay as they were).
// The module blocks of the cases 0, 3, 6, ... begin with the keyword tables in turn, so that a
// run of 3 x (number of tables) cases enters every module.
Case makeCase(const Material& m, std::uint64_t seed, std::uint64_t n);

}  // namespace fuzz
