#pragma once

#include <string>
#include <string_view>

namespace pap {

class LinkOpener;
class Log;

// Whether text has the form of a store package name: two or more non-empty parts
// joined by dots, each of ASCII letters, digits and underscores ("com.maker.game").
bool isStorePackageName(std::string_view package);

// Whether text is a plain https address: a host of letters, digits, dots and
// hyphens, then a path of letters, digits and "._~/-" ("https://a.org/privacy.html").
bool isWebPage(std::string_view address);

// The store app's own page of a package, and the same page on the web.
std::string storeAppLink(std::string_view package);
std::string storeWebLink(std::string_view package);

// Opens the store page of the package named by a setting: the store app's link,
// or its web page when nothing handles the store's own scheme. A package that is
// not a store package name opens nothing. Each failure writes one line to the log
// naming the setting. Returns whether a page opened.
bool openStorePage(LinkOpener& links, Log& log, std::string_view setting, std::string_view package);

} // namespace pap
