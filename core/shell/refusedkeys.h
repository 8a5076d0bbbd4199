#pragma once

#include "core/shell/switch.h"
#include "core/shell/text.h"

namespace core {

// Keys of entries refused at input from a command file, each noted with that file's opening
// (commandFileSerial). While that file is the input, has() answers true for its notes, so the
// sections that name such a key are refused rather than applied to another entry of the same
// key; an outer file's notes hold again when a file it called has ended. Refusals at the console
// are not noted. At most Capacity notes: when full, notes of other files make room first, then
// the oldest.
template <int Capacity>
class RefusedKeys {
 public:
  void note(const KeyText& key) {
    const int source = commandFileSerial();
    if (source == 0 || has(key)) return;
    if (m_count == Capacity) {
      int kept = 0;
      for (int i = 0; i < m_count; ++i)
        if (m_notes[i].source == source) m_notes[kept++] = m_notes[i];
      m_count = kept;
    }
    if (m_count == Capacity) {
      for (int i = 1; i < Capacity; ++i) m_notes[i - 1] = m_notes[i];
      --m_count;
    }
    m_notes[m_count++] = {key, source};
  }

  bool has(const KeyText& key) const {
    const int source = commandFileSerial();
    if (source == 0) return false;
    for (int i = 0; i < m_count; ++i)
      if (m_notes[i].source == source && m_notes[i].key == key) return true;
    return false;
  }

  // An entry of the key was stored after all: its sections apply again.
  void forget(const KeyText& key) {
    const int source = commandFileSerial();
    int kept = 0;
    for (int i = 0; i < m_count; ++i)
      if (m_notes[i].source != source || !(m_notes[i].key == key)) m_notes[kept++] = m_notes[i];
    m_count = kept;
  }

  void clear() { m_count = 0; }

 private:
  // Only notes below m_count are read, so the others may stay zero bytes.
  struct Note {
    KeyText key{kZeroStorage};
    int source = 0;
  };
  Note m_notes[Capacity];
  int m_count = 0;
};

}  // namespace core
