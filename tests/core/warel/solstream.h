// Solution-file sections run on one record stream of a file, and a 4-byte item patched in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/output/solsections.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "support/core_fixture.h"

namespace soltest {

inline constexpr int kUnit = 78;
using Section = void (*)(int, int, int&);

// Runs the sections on one record stream of the file; the status.
inline int stream(const std::string& name, int mode, std::initializer_list<Section> sections) {
  int status = 0;
  EXPECT_EQ(core::fioOpen(kUnit, name, mode == core::BIN_READ ? "OLD" : "UNKNOWN",
                          core::FileForm::Unformatted),
            0);
  core::IOBINSTART(mode, kUnit, status);
  for (Section s : sections)
    if (status == 0) s(mode, kUnit, status);
  if (mode != core::BIN_READ) core::IOBINFINISH(mode, kUnit, status);
  core::fioClose(kUnit);
  return status;
}

// The file with the 4-byte item at byte offset replaced: items are packed without gaps.
inline void patch(const std::filesystem::path& file, std::size_t offset, std::int32_t value) {
  std::string bytes = readFile(file);
  ASSERT_LE(offset + 4, bytes.size());
  std::memcpy(bytes.data() + offset, &value, 4);
  writeFile(file, bytes);
}

}  // namespace soltest
