// What a data set last saw of each of its data files on disk, so that a save can tell
// whether another program (or another copy of this one) saved the file meanwhile. Files are
// replaced by the one writer (base/file_writer.h), which keeps old bytes readable whatever
// happens to a save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_writer.h"
#include "store/textfile.h"

namespace korv {

// What a store last saw of its data file on disk: the bytes it loaded or saved.
class DiskCopy {
  public:
    void seen(std::string_view bytes) {
        m_known = true;
        m_fingerprint = fingerprint_of(bytes);
    }
    void seen_fingerprint(uint64_t fingerprint) {
        m_known = true;
        m_fingerprint = fingerprint;
    }
    // True once bytes were seen, and when bytes differ from those last seen. A file that is
    // gone, is not a regular file or cannot be read is not reported as changed: writing it
    // loses nothing of another's, and the save itself reports what stands in its way.
    bool known() const { return m_known; }
    bool changed_from(std::string_view bytes) const {
        return m_known && fingerprint_of(bytes) != m_fingerprint;
    }

  private:
    bool m_known = false;
    uint64_t m_fingerprint = 0;
};

}  // namespace korv
