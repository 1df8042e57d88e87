/*
 * Builds the window title from its parts and writes error text to standard error, flushed at once.
 */
#include "platform/platform.h"

#include <cstdio>

namespace korv {

std::string compose_title(const std::string& name, const TitleDetail& detail,
                          const std::string& state) {
    std::string title = name;
    auto add = [&title](const std::string& part) {
        if (part.empty()) return;
        // With an empty name the first part gets no separator: "parts - modified", not " - parts -
        // modified".
        if (!title.empty()) title += " - ";
        title += part;
    };
    add(detail.folder);
    if (detail.modified) add("modified");
    add(detail.warning);
    add(state);
    return title;
}

void Platform::error_write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace korv
