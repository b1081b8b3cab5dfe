// Locale identifiers: the user's from the POSIX locale, and the thread's.
#include <platform/system.h>
#include <winbase.h>
#include <winnls.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The table is searched both by name and by number, and neither is unique. The first match wins:
// "es_ES" yields 0x0C0A, so 0x040A is reached only by number, and 0x0414 finds the nb_NO entry
// before no_NO.
struct tagLOCALE_ENTRY {
    const char* posixName; // language, or language_TERRITORY
    LCID lcid;
    UINT ansiCodePage;
};

// The first entry of a language is its default, used for a bare "de" or an
// unlisted territory.
constexpr tagLOCALE_ENTRY LOCALES[] = {
    {"en_US", 0x0409, 1252}, {"en_GB", 0x0809, 1252}, {"en_AU", 0x0C09, 1252}, {"en_CA", 0x1009, 1252},
    {"en_NZ", 0x1409, 1252}, {"en_IE", 0x1809, 1252}, {"en_ZA", 0x1C09, 1252},
    {"da_DK", 0x0406, 1252},
    {"de_DE", 0x0407, 1252}, {"de_CH", 0x0807, 1252}, {"de_AT", 0x0C07, 1252}, {"de_LU", 0x1007, 1252},
    {"de_LI", 0x1407, 1252},
    {"es_ES", 0x0C0A, 1252}, {"es_ES", 0x040A, 1252}, {"es_MX", 0x080A, 1252}, {"es_AR", 0x2C0A, 1252},
    {"fi_FI", 0x040B, 1252},
    {"fr_FR", 0x040C, 1252}, {"fr_BE", 0x080C, 1252}, {"fr_CA", 0x0C0C, 1252}, {"fr_CH", 0x100C, 1252},
    {"fr_LU", 0x140C, 1252},
    {"it_IT", 0x0410, 1252}, {"it_CH", 0x0810, 1252},
    {"nl_NL", 0x0413, 1252}, {"nl_BE", 0x0813, 1252},
    {"nb_NO", 0x0414, 1252}, {"no_NO", 0x0414, 1252}, {"nn_NO", 0x0814, 1252},
    {"pl_PL", 0x0415, 1250},
    {"pt_BR", 0x0416, 1252}, {"pt_PT", 0x0816, 1252},
    {"sv_SE", 0x041D, 1252}, {"sv_FI", 0x081D, 1252},
    {"cs_CZ", 0x0405, 1250}, {"hu_HU", 0x040E, 1250}, {"sk_SK", 0x041B, 1250}, {"sl_SI", 0x0424, 1250},
    {"hr_HR", 0x041A, 1250}, {"ro_RO", 0x0418, 1250},
    {"is_IS", 0x040F, 1252}, {"ca_ES", 0x0403, 1252}, {"eu_ES", 0x042D, 1252},
    // Languages of other code pages: known locales, shown in 1252 here.
    {"ru_RU", 0x0419, 1251}, {"uk_UA", 0x0422, 1251}, {"el_GR", 0x0408, 1253}, {"tr_TR", 0x041F, 1254},
    {"ja_JP", 0x0411, 932}, {"zh_CN", 0x0804, 936}, {"zh_TW", 0x0404, 950}, {"ko_KR", 0x0412, 949},
};

constexpr LCID LCID_ENGLISH_US = 0x0409;

// One pass serves both outcomes: an exact pair returns at once, while the first entry of the
// language is remembered as the fallback. "de" with "BE" matches no entry exactly and ends as
// de_DE, 0x0407. The comparison is case-sensitive.
const tagLOCALE_ENTRY* FindByName(std::string_view language, std::string_view territory)
{
    const tagLOCALE_ENTRY* languageDefault = nullptr;
    for (const tagLOCALE_ENTRY& entry : LOCALES) {
        const std::string_view name = entry.posixName;
        // The whole part before the underscore must match, so "e" does not pass for "en".
        if (name.substr(0, name.find('_')) != language)
            continue;
        if (!languageDefault)
            languageDefault = &entry;
        // The length test comes first because substr throws when its start lies past the end. An
        // empty territory equals no entry here and so falls through to the language default.
        if (name.size() > language.size() && name.substr(language.size() + 1) == territory)
            return &entry;
    }
    return languageDefault;
}

// The number must match in full; nothing falls back to the primary language here.
const tagLOCALE_ENTRY* FindByLcid(LCID lcid)
{
    for (const tagLOCALE_ENTRY& entry : LOCALES) {
        if (entry.lcid == lcid)
            return &entry;
    }
    return nullptr;
}

// "de_DE.UTF-8@euro" -> 0x0407; "C", "POSIX" and unknown names -> nothing.
const tagLOCALE_ENTRY* FromPosixName(std::string_view name)
{
    name = name.substr(0, name.find_first_of(".@"));
    const size_t underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    // Without the npos test, npos + 1 would wrap to 0 and the whole name would be taken as its own
    // territory.
    const std::string_view territory = underscore == std::string_view::npos ? "" : name.substr(underscore + 1);
    return language.empty() ? nullptr : FindByName(language, territory);
}

// A variable that is set but empty counts as unset. The first non-empty one decides even if its
// locale is unknown: LC_ALL=C with LANG=de_DE gives US English. The text belongs to the
// environment, so use it before the environment changes.
const char* PosixLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "";
}

thread_local LCID t_threadLocale = 0; // 0: not set, follow the user's

} // namespace

// The environment is read on each call, so a changed variable shows up at once in threads without
// a locale of their own.
extern "C" LCID WINAPI GetUserDefaultLCID()
{
    const tagLOCALE_ENTRY* entry = FromPosixName(PosixLocaleName());
    return entry ? entry->lcid : LCID_ENGLISH_US;
}

extern "C" LANGID WINAPI GetUserDefaultLangID() { return LANGIDFROMLCID(GetUserDefaultLCID()); }

extern "C" LCID WINAPI GetSystemDefaultLCID() { return GetUserDefaultLCID(); }

extern "C" LCID WINAPI GetThreadLocale() { return t_threadLocale ? t_threadLocale : GetUserDefaultLCID(); }

// Valid means listed in the table; the flags are ignored.
extern "C" BOOL WINAPI IsValidLocale(LCID locale, DWORD) { return FindByLcid(locale) != nullptr; }

extern "C" BOOL WINAPI SetThreadLocale(LCID locale)
{
    if (platform::system::IsWindows95Family()) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    // The two placeholders are not in the table, so they are replaced before the lookup. The
    // thread then holds a concrete locale and no longer follows the user's.
    if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT)
        locale = GetUserDefaultLCID();
    const tagLOCALE_ENTRY* entry = FindByLcid(locale);
    if (!entry) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Stored only after the checks, so a refused call leaves the previous locale and code page in
    // place.
    t_threadLocale = locale;
    // Only 1250 is kept apart: Polish selects 1250, while Russian, listed with 1251, selects 1252.
    platform::SetActiveCodePage(entry->ansiCodePage == 1250 ? 1250 : 1252);
    return TRUE;
}
