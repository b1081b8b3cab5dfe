/*
 * Finds a language's row by masking off the sublanguage and searching the table in order, with a
 * separate English row when nothing matches. The rows are static constants, so the returned
 * reference stays valid for the whole run. A caption literal is split after a hex escape when the
 * next letter is itself a hex digit, which the escape would otherwise swallow.
 */
#include <LanguageTable.h>

namespace {

// The Polish captions are the Windows-1250 bytes of "Błąd" and
// "Ostrzeżenie"; they read correctly only under that code page.
const tagLANGUAGE_ENTRY g_languages[] = {
    {0x06, "danish", "Danish.lng", "Fejl", "Advarsel"},
    {0x07, "german", "German.lng", "Fehler", "Warnung"},
    {0x0A, "spanish", "Spanish.lng", "Error", "Advertencia"},
    {0x0B, "finnish", "Finnish.lng", "Virhe", "Varoitus"},
    {0x0C, "french", "French.lng", "Erreur", "Avertissement"},
    {0x10, "italian", "Italian.lng", "Errore", "Avviso"},
    {0x13, "dutch", "Dutch.lng", "Fout", "Waarschuwing"},
    {0x14, "norwegian", "Norwegian.lng", "Feil", "Advarsel"},
    {0x15, "polish", "Polish.lng", "B\xB3\xB9" "d", "Ostrze\xBF" "enie"},
    {0x16, "portuguese", "Portuguese.lng", "Erro", "Aviso"},
    {0x1D, "swedish", "Swedish.lng", "Fel", "Varning"},
};

const tagLANGUAGE_ENTRY g_english = {0x00, "english", "English.lng", "Error", "Warning"};

} // namespace

const tagLANGUAGE_ENTRY& FindLanguageEntry(LCID lcidLanguage)
{
    // 0x0416 and 0x0816 both give 0x16, the Portuguese row; 0x0409 gives 0x09, which has no row
    // and ends at g_english.
    const WORD wPrimary = static_cast<WORD>(lcidLanguage & 0x3FF);
    for (const tagLANGUAGE_ENTRY& entry : g_languages) {
        if (entry.m_wPrimaryLanguage == wPrimary)
            return entry;
    }
    return g_english;
}
