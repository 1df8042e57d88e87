#include "platform/platform.h"

namespace korv {

std::string compose_title(const std::string& name, const TitleDetail& detail,
                          const std::string& state) {
    std::string title = name;
    auto add = [&title](const std::string& part) {
        if (part.empty()) return;
        if (!title.empty()) title += " - ";
        title += part;
    };
    add(detail.folder);
    if (detail.modified) add("modified");
    add(detail.warning);
    add(state);
    return title;
}

}  // namespace korv
