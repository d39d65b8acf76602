// QorEBP: the converter plug-in of the EBP "Interface Expert" entry file ("ebp.edi", EDI format), to
// and from ECX. The file is Windows-1252 text: six header lines, then account lines ("C;") and
// entry lines ("E;"). Accounts are gathered in a first pass, so the chart comes once, before the
// journals, whatever their order in the file.

#include "apps/plugins/commun/convertisseur.h"

using namespace greffon;

namespace {

// The fields of a line cut at ";", from 1 (index 0 is field 1).
std::vector<std::string_view> champs(std::string_view ligne)
{
    // The views point into the line and live no longer than its buffer. A final ";" yields a last
    // empty field: "C;401;" gives "C", "401" and "".
    std::vector<std::string_view> c;
    for (;;) {
        const std::size_t p = ligne.find(';');
        c.push_back(ligne.substr(0, p));
        if (p == std::string_view::npos) break;
        ligne.remove_prefix(p + 1);
    }
    return c;
}

// Field `n` (from 1), when the ";" that ends it is there.
std::string_view champ(const std::vector<std::string_view>& c, std::size_t n, const char* ligne)
{
    // A field counts as ended only if another piece follows it: in "E;401" field 2 is refused, in
    // "E;401;" it is accepted.
    if (n >= c.size())
        echoue(std::string("la ligne \"") + std::string(ligne).substr(0, 40) + "\" n'a pas ses " + std::to_string(n)
            + " champs");
    return c[n - 1];
}

struct Import
{
    // Lines read in the current pass; it tells the six header lines from the rest, so it restarts
    // with each pass.
    long numero = 0;
    bool informationOuverte = false;
    bool planOuvert = false;
    int comptes = 1;
    int ecritures = 1;
    PieceEnCours piece { true }; // four decimals
};

Import& import(TParser* l) { return etat<Import>(l); }

// First pass: the header and the accounts.
bool entete(TParser* l, TXmlWriter* w, const char* ligne)
{
    Import& im = import(l);
    const std::string_view t = ligne;
    ++im.numero;
    if (im.numero == 4) {
        element(w, "INFORMATION",
            { { "VERSIONECX", "V1.10" }, { "DOSSIER", t }, { "EMETTEUR", "EBP" }, { "VERSIONEMETTEUR", "EDI" },
                { "DATECREATION", aujourdhuiIso() } },
            false);
        im.informationOuverte = true;
    } else if (im.numero == 5 && im.informationOuverte) {
        TXmlWriter_AddAttributeToStartTag(w, "INFORMATION", "PERIODEDEBUTN", datePeriode(t, dateJJMMAAAA).c_str());
    } else if (im.numero == 6 && im.informationOuverte) {
        TXmlWriter_AddAttributeToStartTag(w, "INFORMATION", "PERIODEFINN", datePeriode(t, dateJJMMAAAA).c_str());
        TXmlWriter_AddEndTag(w, "INFORMATION");
        im.informationOuverte = false;
        ecritDossierEuro(w);
    } else if (im.numero > 6 && commencePar(t, "C;")) {
        if (im.informationOuverte) {
            TXmlWriter_AddEndTag(w, "INFORMATION");
            im.informationOuverte = false;
        }
        // Opened at the first account, so a file without accounts gets no empty chart.
        if (!im.planOuvert) {
            TXmlWriter_AddStartTag(w, "PC");
            im.planOuvert = true;
        }
        const std::vector<std::string_view> c = champs(t);
        const std::string numero = compte(sansBlancs(champ(c, 2, ligne)));
        // The name is taken directly, not through champ, so it may be the last field of the line
        // without a closing ";". An empty name is replaced by a label made from the account
        // number.
        const std::string_view nom = c.size() > 2 ? c[2] : std::string_view();
        element(w, "COMPTE",
            { { "COMPTE", numero }, { "NOM", nom.empty() ? "Libell\xE9 " + numero : std::string(nom) },
                { "OPTIONS", std::to_string(optionsCompte(numero)) } });
        rapporte("Conversion plan comptable - ", im.comptes, " compte(s)");
    }
    return true;
}

int finEntete(TParser* l, TXmlWriter* w)
{
    Import& im = import(l);
    // A file that stops before its sixth line still has INFORMATION open here.
    if (im.informationOuverte) TXmlWriter_AddEndTag(w, "INFORMATION");
    if (im.planOuvert) TXmlWriter_AddEndTag(w, "PC");
    im.informationOuverte = im.planOuvert = false;
    return 1;
}

// Second pass: the entry lines, journal by journal as they come.
bool ecriture(TParser* l, TXmlWriter* w, const char* ligne)
{
    Import& im = import(l);
    ++im.numero;
    // Header lines are skipped by their count, since their free text could itself start with "E;".
    // Account lines were written by the first pass.
    if (im.numero <= 6 || !commencePar(ligne, "E;")) return true;
    const std::vector<std::string_view> c = champs(ligne);
    // The highest field needed is read first: if it is there, so are all those before it, and a
    // short line is refused before anything of it is written.
    const std::string_view montant = sansBlancs(champ(c, 9, ligne));
    const std::string numero = compte(sansBlancs(champ(c, 2, ligne)));
    const std::string date = dateJJMMAAAA(sansBlancs(champ(c, 3, ligne)));
    const std::string journal(champ(c, 4, ligne));
    const std::string reference(champ(c, 5, ligne));
    // Only an exact "C" is a credit; any other value is taken as a debit.
    const double signe = champ(c, 8, ligne) == "C" ? -1.0 : 1.0;
    const double valeur = nombre(montant, "le montant");
    PieceEnCours& p = im.piece;
    bool nouvelle = false;
    // A change of journal starts a new voucher whatever the balance.
    if (journal != p.journal || !p.journalOuvert) {
        p.ouvreJournal(w, journal);
        p.derniereDate = date;
        p.derniereReference = reference;
        // Within a journal a voucher can end only once balanced; until then a new reference or
        // date does not split it. Once balanced, a blank or different reference ends it, so two
        // balanced pairs without reference make two vouchers.
        nouvelle = true;
    } else if (p.solde.nul() && (sansBlancs(p.derniereReference).empty() || p.derniereReference != reference)) {
        p.fermePiece(w);
        p.derniereDate = date;
        p.derniereReference = reference;
        // With the same reference, not blank, a balanced voucher goes on until the date changes.
        nouvelle = true;
    } else if (p.solde.nul() && date != p.derniereDate) {
        p.fermePiece(w);
        p.derniereDate = date;
        nouvelle = true;
    }
    if (nouvelle || !p.pieceOuverte)
        p.ouvrePiece(w, { { "DATEECR", date }, { "ETAT", "0" }, { "DEVISE", "E" }, { "COURSDEVISE", "1" } });
    rapporte("Conversion \xE9" "critures - ", im.ecritures, " \xE9" "criture(s)");
    element(w, "LIGNE",
        { { "REFERENCE", reference }, { "DATEECR", date }, { "COMPTE", numero }, { "LIBMANU", champ(c, 7, ligne) },
            { "MONTANTREF", montantEcxEbp(montant) }, { "MONTANT", "0" }, { "SENS", signe < 0 ? "-1" : "1" } });
    // Added after the choice above, which must see the balance before this line: debit 100 then
    // credit 100 stay together, and the third line finds zero.
    p.solde.ajoute(signe * valeur);
    return true;
}

void importe(const char* source, const char* cible, int longueur)
{
    // Set before any pass, as both passes normalise account numbers through compte.
    fixeLongueurCompte(longueur);
    // Declared before the reader, which holds its address, and so destroyed after it.
    Import im;
    const Lecteur l(Lecteur::Genre::Texte, source, cible, &im);
    if (!l) return;
    if (!passeLignes(l.get(), rappelLigne<entete>, finEntete)) return;
    // Without this reset the count would already be past 6, and header lines would no longer be
    // skipped in the second pass.
    im.numero = 0;
    passeLignes(l.get(), rappelLigne<ecriture>, finDesPieces<Import>);
}

// ---------------------------------------------------------------- export

struct Export
{
    // An entry line repeats its journal and date, which ECX gives on the enclosing JOURNAL and
    // PIECE elements; they are remembered here until the LIGNE elements come.
    std::string nomFichier;
    std::string journal;
    std::string date;
    int comptes = 1;
    int ecritures = 1;
};

bool elementEcx(TParser* l, TSortie* s, const char* nom, const TNvpList* a)
{
    Export& ex = etat<Export>(l);
    const std::string_view e = nom;
    const auto val = [a](const char* n) { return std::string(TNvpList_Value(a, n)); };
    if (e == "INFORMATION") {
        ecrit(s,
            ex.nomFichier + "\r\nASCII\r\n01\r\n" + val("DOSSIER") + "\r\n" + versJJMMAAAA(val("PERIODEDEBUTN")) + "\r\n"
                + versJJMMAAAA(val("PERIODEFINN")) + "\r\n");
    } else if (e == "COMPTE") {
        // The type letter follows the number's prefix: 4010001 gives F, 4110001 gives C, 512000
        // gives G.
        const std::string c = val("COMPTE");
        ecrit(s, "C;" + c + ";" + val("NOM") + ";" + (commencePar(c, "401") ? "F" : commencePar(c, "411") ? "C" : "G") + "\r\n");
        rapporte("Conversion plan comptable - ", ex.comptes, " compte(s)");
    } else if (e == "JOURNAL") {
        ex.journal = val("CODE");
    } else if (e == "PIECE") {
        // The voucher's date is written on each of its lines; a date carried by the line itself is
        // not used.
        ex.date = versJJMMAAAA(val("DATEECR"));
    } else if (e == "LIGNE") {
        // The fields keep the positions the import reads: side in 8, amount in 9. Field 6 is a
        // lone space, and the ";" after the amount is what lets champ accept it.
        ecrit(s,
            "E;" + val("COMPTE") + ";" + ex.date + ";" + ex.journal + ";" + val("REFERENCE") + "; ;" + val("LIBMANU") + ";"
                + (val("SENS") == "1" ? "D;" : "C;") + val("MONTANTREF") + ";;\r\n");
        rapporte("Conversion \xE9" "critures - ", ex.ecritures, " \xE9" "criture(s)");
    }
    return true;
}

void exporte(const char* source, const char* cible, int)
{
    Export ex;
    // Line 1: the name of the file written, without its folder.
    const std::string_view c = cible ? cible : "";
    // Without any "/" the whole target is taken as the name.
    const std::size_t barre = c.find_last_of('/');
    ex.nomFichier = std::string(barre == std::string_view::npos ? c : c.substr(barre + 1));
    parcourtEcx(source, cible, &ex, rappelElement<elementEcx>);
}

bool ligneDEcriture(const LigneLue& l) { return commencePar(l.texte, "C;") || commencePar(l.texte, "E;"); }

} // namespace

VZ_EXPORTS_ECRITURES(importe, exporte)

VZ_EXPORTE unsigned char IsFileImportBy(const char* fichier)
{
    const std::vector<LigneLue> l = premieresLignes(fichier, 9);
    // The seventh line is the first after the header, so a file with a header alone is not
    // recognised.
    if (l.size() < 7 || !l[6].complete || !ligneDEcriture(l[6])) return 0;
    for (std::size_t i = 7; i < l.size(); ++i)
        if (l[i].complete && !ligneDEcriture(l[i])) return 0;
    return 1;
}

VZ_EXPORTE const char* GetNomLongImp(void) { return "Import Ecritures EBP, Interface Expert (Format EDI)"; }
VZ_EXPORTE const char* GetNomLongExp(void) { return "Export Ecritures EBP, Interface Expert (Format EDI)"; }
VZ_EXPORTE const char* GetNomFichier(void) { return "ebp.edi"; }
VZ_EXPORTE const char* GetFiltreFichier(void) { return "Format EBP EDI (*.edi)|*.edi"; }
