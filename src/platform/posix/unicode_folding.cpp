// UnicodeFolded over ICU, which Qt already brings along.

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include "base/text_helpers.h"
#include "platform/name_rules.h"

namespace cadenzor {

namespace {

// Whether the text is well-formed UTF-8: ICU would quietly replace the rest.
bool IsUtf8(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

}  // namespace

std::string UnicodeFolded(const std::string& utf8, bool foldCase, bool composeNfc) {
    const std::string fallback = foldCase ? LowerAscii(utf8) : utf8;
    if (!IsUtf8(utf8)) return fallback;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return fallback;
    // Folding can decompose (U+0130 to "i" and a combining dot), so the
    // composition comes last.
    if (foldCase) text.foldCase(U_FOLD_CASE_DEFAULT);
    if (composeNfc) text = nfc->normalize(text, status);
    if (U_FAILURE(status)) return fallback;
    std::string folded;
    text.toUTF8String(folded);
    return folded;
}

}  // namespace cadenzor
