/*
 * Converts account numbers, amounts and dates between accounting text files and ECX-style XML, and
 * provides the tools converters need to read a source and write a target. Text is trimmed and
 * checked first, then turned into a normalised string or number; input that the strict parsers
 * refuse goes through echoue, which throws ErreurConversion. Account length and the progress
 * target come from one settings object shared through reglages(). Reading goes through Lecteur,
 * which owns a parser and gives it the caller's state before the callbacks run. Writing goes
 * through element, on which PieceEnCours builds to keep JOURNAL and PIECE tags properly nested.
 */
#include "apps/plugins/commun/convertisseur.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace greffon {

// Does not return: callers such as decoupeIso go on to use values that are only valid if the check
// before this call passed.
void echoue(std::string raison) { throw ErreurConversion { std::move(raison) }; }

// The single instance is built on first use and returned by reference, so a change made by one
// caller is seen by the others.
Reglages& reglages()
{
    static Reglages r;
    return r;
}

// Zero and negative lengths also fall back to 9, because compte() converts the value to an
// unsigned size.
void fixeLongueurCompte(int longueur)
{
    // Accounts of the system are at most 60 characters: beyond that the value is nonsense.
    reglages().longueurCompte = longueur > 0 && longueur <= 60 ? longueur : 9;
}

std::string_view sansBlancs(std::string_view t)
{
    // The cast matters where char is signed: accented bytes above 0x7F would be negative and get
    // stripped as blanks.
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ')
        t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ')
        t.remove_suffix(1);
    return t;
}

std::string majuscules(std::string_view t)
{
    std::string m(t);
    // Only ASCII letters change; accented bytes are kept as they are, whatever the locale.
    for (char& c : m)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return m;
}

std::string debut(std::string_view t, std::size_t n) { return std::string(t.substr(0, n)); }

// substr shortens itself when t is shorter than d, so a short text simply compares unequal.
bool commencePar(std::string_view t, std::string_view d) { return t.substr(0, d.size()) == d; }

// Cuts or pads with zeros to the configured length. With length 9, "411" becomes "411000000", and
// "4110000001" is cut to the same "411000000".
std::string compte(std::string_view numero)
{
    const std::size_t n = std::size_t(reglages().longueurCompte);
    std::string c(numero.substr(0, n));
    c.resize(n, '0');
    return c;
}

int optionsCompte(std::string_view numero)
{
    // Only the first three characters decide, so "411DUP" gives 16385; a shorter number matches
    // nothing and gives 0.
    const std::string_view p = numero.substr(0, 3);
    if (p == "411" || p == "410") return 16385;
    if (p == "401" || p == "400" || p == "421") return 8193;
    return 0;
}

namespace {

    std::string virguleEnPoint(std::string_view t)
    {
        std::string m(t);
        for (char& c : m)
            if (c == ',') c = '.';
        return m;
    }

    // 0xA0 is the non-breaking space of Latin-1, the single-byte encoding also used by the
    // messages here.
    bool separateurMilliers(char c) { return c == ' ' || c == '\xA0'; }

    // Quotes at most 40 characters between guillemets, so that a faulty field of any length still
    // gives a readable message.
    std::string cite(std::string_view t)
    {
        return "\xAB " + std::string(t.substr(0, 40)) + (t.size() > 40 ? "..." : "") + " \xBB";
    }

} // namespace

// "1 234,50" becomes "1234.50". The text is rewritten, not checked as a number.
std::string montantEcxSage(std::string_view t)
{
    if (t.empty()) return "0.00";
    std::string m;
    for (char c : t)
        if (!separateurMilliers(c)) m += c == ',' ? '.' : c;
    return m;
}

// Unlike montantEcxSage, this keeps inner spaces and leaves an empty amount empty.
std::string montantEcxEbp(std::string_view t) { return virguleEnPoint(sansBlancs(t)); }

// Brings an ECX amount to the regional mark with two decimals: "12" gains the mark and "00",
// "12.5" gains a final "0", and a blank amount is treated as "0". Further decimals are kept, not
// rounded.
std::string montantSage(std::string_view ecx)
{
    std::string m(sansBlancs(ecx).empty() ? std::string_view("0") : ecx);
    for (char& c : m)
        if (c == '.') c = kDecimalRegional;
    const std::size_t s = m.rfind(kDecimalRegional);
    if (s == std::string::npos)
        m += std::string(1, kDecimalRegional) + "00";
    else if (m.size() - s - 1 == 1)
        m += '0';
    return m;
}

// Accepts one optional sign, digits and one decimal mark: "1 234,50" gives 1234.5. The parameter
// quoi names the field in the error message.
double nombre(std::string_view t, const char* quoi)
{
    std::string s;
    for (char c : sansBlancs(t))
        if (!separateurMilliers(c)) s += c;
    // The last "." or "," is the decimal mark; there is no other.
    const std::size_t marque = s.find_last_of(".,");
    if (marque != std::string::npos) {
        // If the first mark is not the last one there are two, so "1.234,56" is refused rather
        // than guessed at.
        if (s.find_first_of(".,") != marque) echoue(std::string(quoi) + " " + cite(t) + " n'est pas un nombre");
        s[marque] = '.';
    }
    // The scan refuses letters, so exponents, "inf" and "nan" never reach from_chars, and no check
    // of r.ptr is needed afterwards.
    std::size_t debutChiffres = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    bool chiffre = false;
    for (std::size_t i = debutChiffres; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            chiffre = true;
        else if (i != marque)
            echoue(std::string(quoi) + " " + cite(t) + " n'est pas un nombre");
    }
    // Refuses "", "-" and ","; past this point s is not empty, so s[0] below can be read.
    if (!chiffre) echoue(std::string(quoi) + " " + cite(t) + " n'est pas un nombre");
    double v = 0;
    // from_chars takes a leading minus but not a plus, so the plus is skipped.
    const char* d = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(d, s.data() + s.size(), v);
    // The bound keeps a single amount within long long once Solde::ajoute scales it: 9e14 times
    // 10000 is 9e18, under the maximum of about 9.22e18.
    if (r.ec != std::errc() || !std::isfinite(v) || std::fabs(v) > 9e14)
        echoue(std::string(quoi) + " " + cite(t) + " est hors limites");
    return v;
}

long long entier(std::string_view t, const char* quoi)
{
    const std::string_view s = sansBlancs(t);
    long long v = 0;
    const char* d = s.data() + (commencePar(s, "+") ? 1 : 0);
    const auto r = std::from_chars(d, s.data() + s.size(), v);
    // The whole text must be consumed, so "12a" and "1 000" are refused; a value too big for long
    // long is caught through r.ec.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        echoue(std::string(quoi) + " " + cite(t) + " n'est pas un nombre entier");
    return v;
}

// Keeps the balance either as whole ten-thousandths or as a float, depending on m_fixe. In both
// modes a remainder under 0.01 is snapped to zero after each addition, so that a balanced entry
// compares equal to zero.
void Solde::ajoute(double montant)
{
    if (m_fixe) {
        const long long m = std::llround(montant * 10000.0);
        m_dixMilliemes += m;
        // 100 units are 0.01. Adding 12.345 then -12.34 leaves 50 units, which becomes 0; likewise
        // two successive additions of 0.005 leave 0, not 0.01.
        if (m_dixMilliemes != 0 && std::llabs(m_dixMilliemes) < 100) m_dixMilliemes = 0;
        return;
    }
    // The sum is made in double but stored as float, so the balance is rounded at each step to
    // about seven significant digits.
    m_simple = static_cast<float>(double(m_simple) + montant);
    if (m_simple != 0.0f && std::fabs(m_simple) < 0.01f) m_simple = 0.0f;
}

namespace {

    bool chiffres(std::string_view t)
    {
        for (char c : t)
            if (c < '0' || c > '9') return false;
        // An empty text does not count as digits.
        return !t.empty();
    }

    // Expects text already accepted by chiffres; callers pass two or four digits, so the int
    // cannot overflow.
    int valeur(std::string_view t)
    {
        int v = 0;
        for (char c : t)
            v = v * 10 + (c - '0');
        return v;
    }

    // 2000 is a leap year, 1900 is not.
    bool bissextile(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

    int joursDuMois(int a, int m)
    {
        static const int jours[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        return m == 2 && bissextile(a) ? 29 : jours[m - 1];
    }

    // "YYYY-MM-DD" (a year of four digits, a month and a day of the calendar).
    std::string iso(int a, int m, int j)
    {
        const char t[10] = { char('0' + a / 1000 % 10), char('0' + a / 100 % 10), char('0' + a / 10 % 10),
            char('0' + a % 10), '-', char('0' + m / 10), char('0' + m % 10), '-', char('0' + j / 10),
            char('0' + j % 10) };
        // The array has no terminating zero, hence the explicit length.
        return std::string(t, sizeof t);
    }

    std::string dateValide(std::string_view t, int a, int m, int j)
    {
        // The month is tested first because joursDuMois uses it as an array index.
        if (m < 1 || m > 12 || j < 1 || j > joursDuMois(a, m)) echoue("la date " + cite(t) + " n'existe pas");
        return iso(a, m, j);
    }

    std::tm maintenant()
    {
        const std::time_t t = std::time(nullptr);
        std::tm tm {};
        localtime_r(&t, &tm);
        return tm;
    }

    // Checks the form only, not the calendar: "2023-02-31" passes. The size test comes first so
    // that the fixed positions can be read.
    void decoupeIso(std::string_view t, int& a, int& m, int& j)
    {
        if (t.size() != 10 || t[4] != '-' || t[7] != '-' || !chiffres(t.substr(0, 4)) || !chiffres(t.substr(5, 2))
            || !chiffres(t.substr(8, 2)))
            echoue("la date " + cite(t) + " n'est pas une date du fichier ECX");
        a = valeur(t.substr(0, 4));
        m = valeur(t.substr(5, 2));
        j = valeur(t.substr(8, 2));
    }

} // namespace

// "00" to "30" are in the 2000s, "31" to "99" in the 1900s, in every converter's files.
std::string dateJJMMAA(std::string_view t)
{
    if (t.size() != 6 || !chiffres(t)) echoue("la date " + cite(t) + " n'est pas une date JJMMAA");
    // "310324" gives 2024-03-31 and "010199" gives 1999-01-01.
    const int aa = valeur(t.substr(4, 2));
    return dateValide(t, aa <= 30 ? 2000 + aa : 1900 + aa, valeur(t.substr(2, 2)), valeur(t.substr(0, 2)));
}

std::string dateJJMMAAAA(std::string_view t)
{
    if (t.size() != 8 || !chiffres(t)) echoue("la date " + cite(t) + " n'est pas une date JJMMAAAA");
    return dateValide(t, valeur(t.substr(4, 4)), valeur(t.substr(2, 2)), valeur(t.substr(0, 2)));
}

// A blank date means no bound and gives an empty string; the conversions themselves would refuse
// it.
std::string datePeriode(std::string_view t, std::string (*conversion)(std::string_view))
{
    t = sansBlancs(t);
    return t.empty() ? std::string() : conversion(t);
}

// "2024-03-31" becomes "310324". The century is lost, so only years 1931 to 2030 come back
// unchanged through dateJJMMAA.
std::string versJJMMAA(std::string_view t)
{
    if (t.empty()) return {};
    int a, m, j;
    decoupeIso(t, a, m, j);
    char s[16];
    std::snprintf(s, sizeof s, "%02d%02d%02d", j, m, a % 100);
    return s;
}

std::string versJJMMAAAA(std::string_view t)
{
    if (t.empty()) return {};
    int a, m, j;
    decoupeIso(t, a, m, j);
    char s[16];
    std::snprintf(s, sizeof s, "%02d%02d%04d", j, m, a);
    return s;
}

std::string aujourdhuiIso()
{
    const std::tm tm = maintenant();
    // tm counts years from 1900 and months from 0.
    return iso(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string aujourdhuiJJMMAA() { return versJJMMAA(aujourdhuiIso()); }

// A zero separator gives eight digits in a row; '/' gives the form "31/03/2024".
std::string aujourdhuiJJMMAAAA(char separateur)
{
    const std::tm tm = maintenant();
    char s[16];
    if (separateur)
        std::snprintf(s, sizeof s, "%02d%c%02d%c%04d", tm.tm_mday, separateur, tm.tm_mon + 1, separateur,
            tm.tm_year + 1900);
    else
        std::snprintf(s, sizeof s, "%02d%02d%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return s;
}

// Returns at most nombre lines, and none if the file cannot be opened. A line stopped by the end
// of the file has complete left unset by this loop, so "A\n" read for two lines gives "A",
// complete, then an empty line that is not.
std::vector<LigneLue> premieresLignes(const char* chemin, int nombre)
{
    std::vector<LigneLue> lignes;
    if (!chemin) return lignes;
    std::FILE* f = std::fopen(chemin, "rb");
    if (!f) return lignes;
    for (int i = 0; i < nombre; ++i) {
        LigneLue l;
        // An int, so that EOF stays distinct from the byte 0xFF.
        int c = 0;
        bool fin = false;
        while ((c = std::getc(f)) != EOF) {
            if (c == '\n') {
                l.complete = true;
                break;
            }
            // Tested after the newline, so a line of exactly the maximum length is still accepted.
            if (l.texte.size() == kLigneReconnaissanceMax) {
                // Too long: not read, nor anything after it.
                c = EOF;
                break;
            }
            l.texte += char(c);
        }
        fin = c == EOF;
        if (!l.texte.empty() && l.texte.back() == '\r') l.texte.pop_back();
        lignes.push_back(std::move(l));
        if (fin) break;
    }
    std::fclose(f);
    return lignes;
}

// Gives -1 for a null path, a failed stat or anything but a regular file, such as a directory.
std::int64_t tailleFichier(const char* chemin)
{
    struct stat s {};
    if (!chemin || ::stat(chemin, &s) != 0 || !S_ISREG(s.st_mode)) return -1;
    return std::int64_t(s.st_size);
}

bool fichierAcceptable(const char* chemin)
{
    const std::int64_t t = tailleFichier(chemin);
    // An empty file is accepted; the lower bound only rejects the -1 of a failure.
    return t >= 0 && t <= kFichierMax;
}

void rapporte(const char* prefixe, int& compteur, const char* suffixe)
{
    // InsertMemo gets the address of a copy, so the caller's counter changes only by the increment
    // below, which stops at the largest int instead of overflowing. The number passed is the one
    // before the increment.
    int copie = compteur;
    InsertMemo(reglages().progression, prefixe, &copie, suffixe);
    if (compteur < 0x7FFFFFFF) ++compteur;
}

void rapporte(const std::string& prefixe, int& compteur, const char* suffixe)
{
    rapporte(prefixe.c_str(), compteur, suffixe);
}

void ecrit(TSortie* sortie, std::string_view t)
{
    // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part
    // of the \xE9 escape.
    if (!TSortie_Write(sortie, t.data(), int(t.size()))) echoue("le fichier cible ne peut pas \xEAtre \xE9" "crit");
}

// With ferme false the tag stays open for children, and the caller must write the end tag itself.
void element(TXmlWriter* w, const char* nom, std::initializer_list<std::pair<const char*, std::string_view>> attributs,
    bool ferme)
{
    TXmlWriter_AddStartTag(w, nom);
    // Each value made zero-ended in one buffer kept from call to call.
    thread_local std::string valeur;
    for (const auto& [a, v] : attributs) {
        valeur.assign(v);
        TXmlWriter_AddAttributeToStartTag(w, nom, a, valeur.c_str());
    }
    if (ferme) TXmlWriter_AddEndTag(w, nom);
}

} // namespace greffon

namespace greffon {

void ecritDeviseEuro(TXmlWriter* w) { element(w, "DEVISE", { { "CODE", "E" }, { "NOM", "Euro" }, { "VALEURO", "1" } }); }

void ecritDossierEuro(TXmlWriter* w)
{
    TXmlWriter_AddStartTag(w, "DOSSIER");
    ecritDeviseEuro(w);
    TXmlWriter_AddEndTag(w, "DOSSIER");
}

// Both handlers must be set before Execute, which runs the whole pass.
bool passeLignes(TParser* l, TOnLine surLigne, TOnEnd surFin)
{
    TParser_SetOnLine(l, surLigne);
    TParser_SetOnEnd(l, surFin);
    return TParser_Execute(l) != 0;
}

void ecritInformationBax(TXmlWriter* w, std::string_view dossier, std::string_view emetteur)
{
    // The attributes are views; the temporary date string lives until the end of this full
    // statement, hence until element has returned.
    element(w, "INFORMATION",
        { { "DOSSIER", dossier }, { "EMETTEUR", emetteur }, { "VERSIONEMETTEUR", "" }, { "VERSIONBAX", "V1.00" },
            { "DATECREATION", aujourdhuiIso() } });
}

void ecritLigneBal(TXmlWriter* w, std::string_view compte, std::string_view nom, std::string_view debit,
    std::string_view credit, std::string_view soldeDebit, std::string_view soldeCredit)
{
    element(w, "LIGNEBAL",
        { { "COMPTE", compte }, { "NOM", nom }, { "DEBIT", debit }, { "CREDIT", credit },
            { "SOLDEDEBIT", soldeDebit }, { "SOLDECREDIT", soldeCredit } });
}

} // namespace greffon

namespace greffon {

// Creates no parser when the source is refused, so callers must test the object before use. The
// state is stored in user slot 0 for the callbacks and is not freed here.
Lecteur::Lecteur(Genre genre, const char* source, const char* cible, void* etat)
{
    if (!fichierAcceptable(source)) return;
    switch (genre) {
    case Genre::Sage: m_lecteur = TParserSage_Create(source, "", cible); break;
    case Genre::Texte: m_lecteur = TParserFile_Create(source, "", cible); break;
    case Genre::Bax: m_lecteur = TParserFile_Create(source, "BAX", cible); break;
    case Genre::Ecx: m_lecteur = TParserEcx_Create(source, cible); break;
    }
    if (m_lecteur) *TParser_User(m_lecteur, 0) = etat;
}

Lecteur::~Lecteur()
{
    if (m_lecteur) TParser_Free(m_lecteur);
}

// False covers both a source that could not be opened and a failed run; the parser is released on
// either return.
bool parcourtEcx(const char* source, const char* cible, void* etat, TOnElement surElement)
{
    const Lecteur l(Lecteur::Genre::Ecx, source, cible, etat);
    if (!l) return false;
    TParser_SetOnElement(l.get(), surElement);
    return TParser_Execute(l.get()) != 0;
}

// Can be called with no piece open: no tag is written, but the balance is still reset for the next
// piece.
void PieceEnCours::fermePiece(TXmlWriter* w)
{
    if (pieceOuverte) TXmlWriter_AddEndTag(w, "PIECE");
    pieceOuverte = false;
    solde.remetAZero();
}

void PieceEnCours::ouvreJournal(TXmlWriter* w, const std::string& code)
{
    // Ends the previous piece and journal first, so journals follow one another instead of
    // nesting.
    termine(w);
    element(w, "JOURNAL", { { "CODE", code } }, false);
    journal = code;
    journalOuvert = true;
}

// Does not close a piece already open: call fermePiece first, or the PIECE tags nest and one end
// tag is never written.
void PieceEnCours::ouvrePiece(TXmlWriter* w, std::initializer_list<std::pair<const char*, std::string_view>> attributs)
{
    element(w, "PIECE", attributs, false);
    pieceOuverte = true;
}

void PieceEnCours::termine(TXmlWriter* w)
{
    // The piece goes first because it lies inside the journal. Calling this twice writes no extra
    // tag, and journal keeps the last code.
    fermePiece(w);
    if (journalOuvert) TXmlWriter_AddEndTag(w, "JOURNAL");
    journalOuvert = false;
}

} // namespace greffon
