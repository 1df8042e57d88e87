// Text files of the data stores.
#pragma once

namespace korv {

struct System;

class FILELIB {
public:
    explicit FILELIB(System& sys) : m_sys(sys) {}

private:
    [[maybe_unused]] System& m_sys;
};

}  // namespace korv
