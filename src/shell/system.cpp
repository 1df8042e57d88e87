#include "shell/system.h"

namespace korv {

System::System(Platform& p)
    : platform(p),
      gfx(*this),
      palet(*this),
      font(*this),
      wemgrapn(*this),
      token(symbol),
      mousen(*this),
      keylib(*this),
      iconlib(*this),
      wemscren(*this),
      frames(*this),
      menus(*this),
      submenu(*this),
      filesel(*this),
      unitdraw(*this),
      pineditor(*this),
      uniteditor(*this),
      libeditor(*this),
      listings(*this),
      mainmenu(*this) {}

}  // namespace korv
