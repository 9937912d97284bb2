/*
 * Checks the form of store package names and web addresses, builds the two links to a store page
 * and opens one of them. openStorePage puts the package through the name check before it builds a
 * link, then tries the app link with the web page as fallback and, if that fails, the web page by
 * itself. A failed call ends in one log line.
 */
#include "promo/StoreLinks.h"

#include "platform/Links.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace pap {

namespace {

bool isPartCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The text in quotes, with anything unprintable written as \xNN, so that a bad
// setting shows on one readable line.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Without the cast a signed char above 0x7f would be printed as a negative int: the byte
        // 0xc3 must come out as \xc3, not as ffffffc3 cut short.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            // Room for a backslash, an x, two hex digits and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string withReason(const std::string& link, const LinkOpener& links) {
    const std::string why = links.lastFailure();
    return why.empty() ? link : link + " (" + why + ")";
}

} // namespace

bool isStorePackageName(std::string_view package) {
    int parts = 0;
    std::size_t partLength = 0;
    for (const char c : package) {
        if (c == '.') {
            if (partLength == 0) return false;
            ++parts;
            partLength = 0;
        } else if (isPartCharacter(c)) {
            ++partLength;
        } else {
            return false;
        }
    }
    // Catches the empty text and a dot at the end. parts counts dots, so "com.maker.game" ends
    // with 2 and has three parts, while "game" ends with 0 and is refused for having one.
    if (partLength == 0) return false;
    return parts + 1 >= 2;
}

bool isWebPage(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (!address.starts_with(scheme)) return false;
    const std::string_view rest = address.substr(scheme.size());
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    const std::string_view host = rest.substr(0, slash), path = rest.substr(slash);
    const auto hostCharacter = [](char c) { return isPartCharacter(c) && c != '_'; };
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (const char c : host)
        if (!hostCharacter(c) && c != '.' && c != '-') return false;
    for (const char c : path)
        if (!isPartCharacter(c) && std::string_view("._~/-").find(c) == std::string_view::npos) return false;
    return true;
}

std::string storeAppLink(std::string_view package) {
    return "market://details?id=" + std::string(package);
}

std::string storeWebLink(std::string_view package) {
    return "https://play.google.com/store/apps/details?id=" + std::string(package);
}

bool openStorePage(LinkOpener& links, Log& log, std::string_view setting, std::string_view package) {
    if (!isStorePackageName(package)) {
        log.write("store link: the setting " + std::string(setting) + " = " + quoted(package) +
                  " is not a store package name (letters, digits and underscores in two or more parts"
                  " joined by dots); nothing was opened");
        return false;
    }
    const std::string app = storeAppLink(package);
    const std::string web = storeWebLink(package);
    // Few desktops handle the store's own scheme: the web page is the fallback,
    // tried here when the app link fails at once, and by the opener when it fails late.
    if (links.openWithFallback(app, web)) return true;
    // Read before the next attempt, so that the reason belongs to the app link.
    const std::string appFailure = withReason(app, links);
    if (links.open(web)) return true;
    log.write("store link: could not open the page of " + std::string(setting) + ": nothing opened " +
              appFailure + " nor " + withReason(web, links));
    return false;
}

} // namespace pap
