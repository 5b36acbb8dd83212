/*
 * Turns a click on a text label into a link id, reports it to listeners and, if allowed, opens it
 * as a URL. OnPointerClick passes the position to ClickAt, which finds the link and lets only ids
 * accepted by IsOpenableUrl through to the URL opener.
 */
#include "ui/toolkit/HyperLink.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/json/RecordBuilder.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

namespace {

// Only the text is lowered, and only for ASCII letters, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

platform::ui::Text* HyperLink::Text() {
    if (!text) text.Reset(GetComponent<platform::ui::Text>());
    return text.Get();
}

bool HyperLink::IsOpenableUrl(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (char c : url) {
        // The unsigned cast keeps bytes above 0x7F from comparing as negative and being refused as
        // control characters.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    // A host must follow.
    std::string_view authority = url.substr(rest);
    // The authority ends at the first slash, question mark or hash, or at the end of the string if
    // there is none.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Whatever precedes the last @ is not part of the host: "a@:80" leaves ":80", which is refused
    // because only a port remains.
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority = authority.substr(at + 1);
    return !authority.empty() && authority[0] != ':';
}

void HyperLink::OnPointerClick(platform::ui::PointerEventData& eventData) { ClickAt(eventData.position); }

void HyperLink::ClickAt(platform::Vector2 screenPoint) {
    platform::ui::Text* label = Text();
    if (!label) return;
    int index = label->FindIntersectingLink(screenPoint);
    const auto& links = label->links();
    if (index < 0 || index >= static_cast<int>(links.size())) return;
    // Copied, because a listener may change the label's text and with it the list of links.
    const std::string linkId = links[static_cast<size_t>(index)].linkId;
    // Raised before the checks below, so listeners also receive ids that are not URLs.
    onLinkClicked.Raise(linkId);
    if (!openLinkOnClick) return;
    if (!IsOpenableUrl(linkId)) {
        std::string scheme = platform::device::UrlOpener::SafeDescription(linkId);
        platform::Log::Warning("HyperLink: not opening the link, only absolute http and https URLs are opened" +
                               (scheme.empty() ? std::string() : " (" + scheme + ")"));
        return;
    }
    platform::device::UrlOpener::OpenURL(linkId);
}

void HyperLink::Describe(platform::json::RecordBuilder<HyperLink>& record) {
    record.Base<platform::Component>()
        .Field("openLinkOnClick", &HyperLink::openLinkOnClick)
        .Field("text", &HyperLink::text);
}

}  // namespace qorvane::utils::ui
