#pragma once
// What the three converter plug-ins (QorSage, qorEbpV3, QorEBP) share, compiled into each of them
// so that they agree: the account length and how an account is brought to it, the account-option
// value of an account, amount texts, the running balance of a voucher, dates, the first lines of a
// file read for recognition, and the conversion error that ends a conversion.
//
// A plug-in links nothing of the program: only the engine's C services (exchange/qorecxservices.h)
// and the C++ standard library. Texts are 8-bit (Windows-1252 unless a format says otherwise).
// The regional settings are the program's: "," decimal separator, blank thousands separator.

#include "exchange/qorecxservices.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#define VZ_EXPORTE extern "C" __attribute__((visibility("default")))

namespace greffon {

inline constexpr char kDecimalRegional = ',';
// A file read by a plug-in is at most 2 GB.
inline constexpr std::int64_t kFichierMax = std::int64_t(2) * 1024 * 1024 * 1024;
// A line read for recognition: at most 2001 characters up to its line feed.
inline constexpr std::size_t kLigneReconnaissanceMax = 2001;

// A value that does not convert: the conversion ends with this reason (French, naming the value).
struct ErreurConversion
{
    std::string raison;
};
[[noreturn]] void echoue(std::string raison);

// The settings of the conversion in progress (one set per plug-in, in each plug-in's own copy).
struct Reglages
{
    int longueurCompte = 9;
    int progression = 0;
};
Reglages& reglages();
// 0 (or a nonsense value) means 9.
void fixeLongueurCompte(int longueur);

std::string_view sansBlancs(std::string_view t); // trimmed of characters up to the blank
std::string majuscules(std::string_view t);
std::string debut(std::string_view t, std::size_t n); // the first n characters
bool commencePar(std::string_view t, std::string_view debut);

// The account completed with "0" and cut to the account length.
std::string compte(std::string_view numero);
// The ECX account-option value by the account's first three characters: 16385, 8193 or 0.
int optionsCompte(std::string_view numero);

// Amount texts to an ECX or BAX amount: Sage (empty "0.00", thousands separators removed, "," to
// "."), EBP (trimmed, "," to ".").
std::string montantEcxSage(std::string_view t);
std::string montantEcxEbp(std::string_view t);
// An ECX amount as a Sage amount: the regional decimal separator and at least two decimals (an
// empty amount is 0).
std::string montantSage(std::string_view ecx);
// The text read as a number (either decimal mark, an optional sign, thousands blanks); a
// conversion error naming `quoi` when it is not one.
double nombre(std::string_view t, const char* quoi);
// A whole number; a conversion error when it is not one.
long long entier(std::string_view t, const char* quoi);

// The running balance of a voucher: single precision (QorSage, qorEbpV3) or four decimals (QorEBP);
// a result not 0 but under 0.01 becomes 0.
class Solde
{
public:
    explicit Solde(bool virguleFixe = false)
        : m_fixe(virguleFixe)
    {
    }
    void ajoute(double montant);
    void remetAZero()
    {
        m_simple = 0;
        m_dixMilliemes = 0;
    }
    bool nul() const { return m_fixe ? m_dixMilliemes == 0 : m_simple == 0.0f; }

private:
    bool m_fixe;
    float m_simple = 0;
    long long m_dixMilliemes = 0;
};

// Dates. Two-digit years are 1931 to 2030. A date that does not convert is a conversion error;
// `datePeriode` leaves an empty (blank) date empty.
std::string dateJJMMAA(std::string_view t); // "DDMMYY" to "YYYY-MM-DD"
std::string dateJJMMAAAA(std::string_view t); // "DDMMYYYY" to "YYYY-MM-DD"
std::string datePeriode(std::string_view t, std::string (*conversion)(std::string_view));
// "YYYY-MM-DD" to "DDMMYY" or "DDMMYYYY"; an empty date stays empty.
std::string versJJMMAA(std::string_view iso);
std::string versJJMMAAAA(std::string_view iso);
std::string aujourdhuiIso();
std::string aujourdhuiJJMMAA();
std::string aujourdhuiJJMMAAAA(char separateur = 0); // "DD/MM/YYYY" with a separator

// The first lines of a file for recognition: each up to its line feed, at most 2001 characters;
// `complete` tells whether it ended with its line feed. A longer line is the last one read.
struct LigneLue
{
    std::string texte;
    bool complete = false;
};
std::vector<LigneLue> premieresLignes(const char* chemin, int nombre);

// The file's size, or -1 when it cannot be read; a conversion refuses a file over 2 GB.
std::int64_t tailleFichier(const char* chemin);
bool fichierAcceptable(const char* chemin);

// A callback's work run so that a conversion error (or a lack of memory) stops the reader with
// its reason instead of crossing the C boundary.
template <class F> int protege(TParser* lecteur, F&& f)
{
    try {
        return f() ? 1 : 0;
    } catch (const ErreurConversion& e) {
        TParser_SetError(lecteur, e.raison.c_str());
    } catch (...) {
        TParser_SetError(lecteur, "m\xE9moire insuffisante");
    }
    return 0;
}

// One progress line through the engine: a copy of the counter is handed over and the counter moved
// on by one (QorSage's way), or the reader's own slot (the others').
void rapporte(const char* prefixe, int& compteur, const char* suffixe);
void rapporte(const std::string& prefixe, int& compteur, const char* suffixe);

// A text's bytes through TSortie_Write.
void ecrit(TSortie* sortie, std::string_view t);

// An element written through the reader's writer, its attributes in order.
void element(TXmlWriter* w, const char* nom, std::initializer_list<std::pair<const char*, std::string_view>> attributs,
    bool ferme = true);

} // namespace greffon

namespace greffon {

// The euro, as every converter declares it (`DEVISE` "E"); `DOSSIER` holding it alone.
void ecritDeviseEuro(TXmlWriter* w);
void ecritDossierEuro(TXmlWriter* w);
// One run of a text reader with these callbacks; false when it failed.
bool passeLignes(TParser* l, TOnLine surLigne, TOnEnd surFin);

// BAX: INFORMATION (its attributes in the format's order) and one LIGNEBAL.
void ecritInformationBax(TXmlWriter* w, std::string_view dossier, std::string_view emetteur);
void ecritLigneBal(TXmlWriter* w, std::string_view compte, std::string_view nom, std::string_view debit,
    std::string_view credit, std::string_view soldeDebit, std::string_view soldeCredit);

} // namespace greffon

namespace greffon {

// The engine's callbacks made of the plug-in's functions, run through `protege`.
template <auto F> int rappelEnregistrement(TParser* l, TXmlWriter* w, const char* b, const char* const* v, int n)
{
    return protege(l, [&] { return F(l, w, b, v, n); });
}
template <auto F> int rappelLigne(TParser* l, TXmlWriter* w, const char* ligne)
{
    return protege(l, [&] { return F(l, w, ligne); });
}
template <auto F> int rappelElement(TParser* l, TSortie* s, const char* nom, const TNvpList* a)
{
    return protege(l, [&] { return F(l, s, nom, a); });
}

// A reader on the two files with the conversion's state in its user slot 0, freed (and its
// target completed or deleted) at the end of the scope; empty when the source is over 2 GB or
// unreadable or the target cannot be made.
class Lecteur
{
public:
    enum class Genre { Sage, Texte, Bax, Ecx };
    Lecteur(Genre genre, const char* source, const char* cible, void* etat);
    ~Lecteur();
    Lecteur(const Lecteur&) = delete;
    Lecteur& operator=(const Lecteur&) = delete;
    explicit operator bool() const { return m_lecteur != nullptr; }
    TParser* operator->() const { return m_lecteur; }
    TParser* get() const { return m_lecteur; }
    TXmlWriter* ecrivain() const { return TParser_Writer(m_lecteur); }

private:
    TParser* m_lecteur = nullptr;
};

template <class T> T& etat(TParser* l) { return *static_cast<T*>(*TParser_User(l, 0)); }

// An ECX or BAX source read element by element into a text target, the state in user slot 0;
// false when the run failed.
bool parcourtEcx(const char* source, const char* cible, void* etat, TOnElement surElement);

// The voucher being written by the EBP converters: current journal, last reference and date,
// running balance, the open elements.
struct PieceEnCours
{
    explicit PieceEnCours(bool virguleFixe)
        : solde(virguleFixe)
    {
    }
    std::string journal;
    bool journalOuvert = false;
    bool pieceOuverte = false;
    std::string derniereReference;
    std::string derniereDate;
    Solde solde;

    void fermePiece(TXmlWriter* w);
    // The open voucher and journal closed, then a journal of that code opened.
    void ouvreJournal(TXmlWriter* w, const std::string& code);
    void ouvrePiece(TXmlWriter* w, std::initializer_list<std::pair<const char*, std::string_view>> attributs);
    // The end of the file: the open voucher and journal closed.
    void termine(TXmlWriter* w);
};

// The end callback of an entries pass whose state `T` holds its `PieceEnCours` as `piece`.
template <class T> int finDesPieces(TParser* l, TXmlWriter* w)
{
    etat<T>(l).piece.termine(w);
    return 1;
}

} // namespace greffon

// The exports of a plug-in's entry conversions and their markers, on its `importe` and `exporte`
// (source, target, account length); a plain call converts without progress lines.
#define VZ_EXPORTS_ECRITURES(importe, exporte)                                                               \
    VZ_EXPORTE void IsImportQOR(void) { }                                                                    \
    VZ_EXPORTE void IsExportQOR(void) { }                                                                    \
    VZ_EXPORTE void ConvertFile2Ecx(const char* source, const char* cible, int longueurCompte)               \
    {                                                                                                        \
        importe(source, cible, longueurCompte);                                                              \
        greffon::reglages().progression = 0;                                                                 \
    }                                                                                                        \
    VZ_EXPORTE void ConvertFile2EcxEx(const char* source, const char* cible, int longueurCompte, int progres) \
    {                                                                                                        \
        greffon::reglages().progression = progres;                                                           \
        ConvertFile2Ecx(source, cible, longueurCompte);                                                      \
    }                                                                                                        \
    VZ_EXPORTE void ConvertEcx2File(const char* source, const char* cible, int longueurCompte)               \
    {                                                                                                        \
        exporte(source, cible, longueurCompte);                                                              \
        greffon::reglages().progression = 0;                                                                 \
    }                                                                                                        \
    VZ_EXPORTE void ConvertEcx2FileEx(const char* source, const char* cible, int longueurCompte, int progres) \
    {                                                                                                        \
        greffon::reglages().progression = progres;                                                           \
        ConvertEcx2File(source, cible, longueurCompte);                                                      \
    }

// The same for the balance conversions (source, target); the `Ex` ones also set the account length.
#define VZ_EXPORTS_BALANCES(versBax, depuisBax)                                                              \
    VZ_EXPORTE void IsBalImportQOR(void) { }                                                                 \
    VZ_EXPORTE void IsBalExportQOR(void) { }                                                                 \
    VZ_EXPORTE void ConvertBal2Bax(const char* source, const char* cible)                                    \
    {                                                                                                        \
        versBax(source, cible);                                                                              \
        greffon::reglages().progression = 0;                                                                 \
    }                                                                                                        \
    VZ_EXPORTE void ConvertBal2BaxEx(const char* source, const char* cible, int longueurCompte, int progres)  \
    {                                                                                                        \
        greffon::fixeLongueurCompte(longueurCompte);                                                         \
        greffon::reglages().progression = progres;                                                           \
        ConvertBal2Bax(source, cible);                                                                       \
    }                                                                                                        \
    VZ_EXPORTE void ConvertBax2Bal(const char* source, const char* cible)                                    \
    {                                                                                                        \
        depuisBax(source, cible);                                                                            \
        greffon::reglages().progression = 0;                                                                 \
    }                                                                                                        \
    VZ_EXPORTE void ConvertBax2BalEx(const char* source, const char* cible, int longueurCompte, int progres)  \
    {                                                                                                        \
        greffon::fixeLongueurCompte(longueurCompte);                                                         \
        greffon::reglages().progression = progres;                                                           \
        ConvertBax2Bal(source, cible);                                                                       \
    }
