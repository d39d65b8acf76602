// qorEbpV3: the converter plug-in of the EBP version 3 entry file ("Ecritures.txt"), to and from
// ECX, and of the EBP balance text, to and from BAX. Both are Windows-1252 text, one line per
// entry line or account, fields separated by ",", texts between double quotes.

#include "apps/plugins/commun/convertisseur.h"

#include <cstdio>
#include <cstring>
#include <set>

using namespace greffon;

namespace {

// This bounds the set of distinct accounts, not the number of lines. compteDeLigne looks for a
// duplicate first, so a file with exactly 1,000,000 accounts still converts however many lines
// repeat them, and the next new account ends the conversion.
constexpr std::size_t kComptesMax = 1000000;

// ---------------------------------------------------------------- reading a line

// A line read field by field; a field is taken when the "," that ends it is there.
class Decoupe
{
public:
    // Only a view of the line is kept, so the text passed in must outlive the object. The fields
    // taken out are copies.
    explicit Decoupe(std::string_view ligne)
        : m_reste(ligne)
    {
    }
    // Up to the next ",".
    bool simple(std::string& champ)
    {
        const std::size_t p = m_reste.find(',');
        if (p == std::string_view::npos) return false;
        champ = m_reste.substr(0, p);
        m_reste.remove_prefix(p + 1);
        return true;
    }
    // Between double quotes, up to the quote followed by ","; a doubled quote is one. A text
    // without its opening quote runs to the next ",".
    bool cite(std::string& champ)
    {
        // The closing quote is the one followed by ",". In "a""b", the pair yields one quote,
        // giving a"b. In "12" tube", the quote after 12 is followed by a blank, so it is kept as
        // text and the search goes on, giving 12" tube. A quote that ends the line gives false,
        // since no "," ends the field. On false the remaining text has not moved, but champ may
        // hold a partial value.
        if (m_reste.empty() || m_reste.front() != '"') return simple(champ);
        champ.clear();
        std::size_t i = 1;
        for (;;) {
            const std::size_t q = m_reste.find('"', i);
            if (q == std::string_view::npos) return false;
            champ.append(m_reste.substr(i, q - i));
            if (q + 1 < m_reste.size() && m_reste[q + 1] == '"') {
                champ += '"';
                i = q + 2;
            } else if (q + 1 < m_reste.size() && m_reste[q + 1] == ',') {
                m_reste.remove_prefix(q + 2);
                return true;
            } else if (q + 1 == m_reste.size()) {
                return false;
            } else {
                champ += '"';
                i = q + 1;
            }
        }
    }
    std::string_view reste() const { return m_reste; }

private:
    std::string_view m_reste;
};

// An EBP version 3 entry line (TItemEbp).
struct ItemEbp
{
    std::string numero, date, journal, compte, cinquieme, libelle, piece, montant, sens;
};

bool litLigne(std::string_view ligne, ItemEbp& e)
{
    // The item is emptied first because the import reuses one ItemEbp for each line, and a line
    // that stops early would otherwise keep fields of the line before. The && chain reads in file
    // order and stops at the first field missing. The ninth field, the sense, also needs a ","
    // after it, which the export provides with its ",,,EUR" ending.
    e = ItemEbp {};
    Decoupe d(ligne);
    return d.simple(e.numero) && d.simple(e.date) && d.simple(e.journal) && d.simple(e.compte)
        && d.simple(e.cinquieme) && d.cite(e.libelle) && d.cite(e.piece) && d.simple(e.montant) && d.simple(e.sens);
}

// "DDMMYY" (years 1950 to 2049) or "DDMMYYYY"; any other length gives an empty date.
std::string dateEbp(std::string_view t)
{
    t = sansBlancs(t);
    if (t.size() == 6) return dateJJMMAA(t);
    if (t.size() == 8) return dateJJMMAAAA(t);
    return {};
}

// This is the inverse of Decoupe::cite: each inner quote is doubled, so a"b becomes "a""b" and a
// quote followed by "," inside a name cannot be taken for the end of the field.
std::string cite(std::string_view t)
{
    std::string c = "\"";
    for (char ch : t) {
        if (ch == '"') c += '"';
        c += ch;
    }
    return c + '"';
}

// An EBP balance line (TItemBalance): account, name, amount, sense.
struct ItemBalance
{
    std::string compte, nom, montant, sens;
};

// False when the line holds no account; the amount as a BAX amount.
bool litBalance(std::string_view ligne, ItemBalance& b)
{
    b = ItemBalance {};
    Decoupe d(ligne);
    std::string numero, date, journal, compteLu, vide;
    // The number, date and journal are read only to reach the account. A line too short to have
    // one, or with a blank one, is skipped without error. Once an account is found, any other lack
    // ends the conversion with a reason naming that account.
    if (!d.simple(numero) || !d.simple(date) || !d.simple(journal) || !d.simple(compteLu)) return false;
    if (sansBlancs(compteLu).empty()) return false;
    b.compte = compte(sansBlancs(compteLu));
    if (!d.simple(vide) || !d.cite(b.nom)) echoue("la ligne de balance du compte " + b.compte + " est incompl\xE8te");
    // Then an empty quoted text, the amount and, after the last ",", the sense.
    const std::string_view reste = d.reste();
    // The end of the line is read from its last ",". With "",150.00,D left, the text before the
    // last comma is "",150.00 and what follows its own last comma is 150.00, so the amount is
    // 150.00 and the sense D. Two different commas are required; a single one would mean the empty
    // text or the amount is lacking.
    const std::size_t derniere = reste.rfind(',');
    const std::size_t premiere = reste.find(',');
    if (derniere == std::string_view::npos || premiere == derniere)
        echoue("la ligne de balance du compte " + b.compte + " est incompl\xE8te");
    const std::string_view avant = reste.substr(0, derniere);
    const std::string_view montant = sansBlancs(avant.substr(avant.rfind(',') + 1));
    b.sens = sansBlancs(reste.substr(derniere + 1));
    if (montant.empty() || montant == "\"\"")
        b.montant = "0.00";
    else {
        // The number itself is not used: the call is there to raise the conversion error on an
        // amount that is not one, before the text is turned into a BAX amount.
        nombre(montant, "le montant");
        b.montant = montantEcxEbp(montant);
    }
    return true;
}

// ---------------------------------------------------------------- entries to ECX

struct Import
{
    std::set<std::string> comptes;
    int compteur = 1;
    ItemEbp ligne;
    PieceEnCours piece { false }; // single precision (TItemPiece)
};

Import& import(TParser* l) { return etat<Import>(l); }

// The line read; an empty line is left; a line that lacks fields ends the conversion.
bool lue(Import& im, const char* ligne)
{
    // A false result means a blank line, which both passes skip and carry on. A line lacking
    // fields does not return: echoue throws, and protege hands the reason to the reader. The line
    // quoted in the reason is cut to 40 characters.
    if (sansBlancs(ligne).empty()) return false;
    if (!litLigne(ligne, im.ligne))
        echoue(std::string("la ligne \"") + std::string(ligne).substr(0, 40) + "\" n'a pas ses neuf champs");
    return true;
}

// First pass: it writes nothing and gathers the accounts, because the PC block has to come before
// the entries. Accounts are brought to the account length before comparison, so 411 and 411000
// count as one, and the progress counter moves for new accounts only.
bool compteDeLigne(TParser* l, TXmlWriter*, const char* ligne)
{
    Import& im = import(l);
    if (!lue(im, ligne)) return true;
    const std::string numero = compte(sansBlancs(im.ligne.compte));
    if (im.comptes.count(numero)) return true;
    if (im.comptes.size() >= kComptesMax) echoue("trop de comptes dans le fichier");
    rapporte("Conversion plan comptable - ", im.compteur, " compte(s)");
    im.comptes.insert(numero);
    return true;
}

// Second pass: it rebuilds journals and vouchers from a flat list of lines. Three things are
// carried from one line to the next in PieceEnCours: the running balance, the last reference and
// the last date. They are updated after the line is written, so the tests above compare this line
// with the one before it.
bool ligneEcriture(TParser* l, TXmlWriter* w, const char* ligne)
{
    Import& im = import(l);
    if (!lue(im, ligne)) return true;
    const ItemEbp& e = im.ligne;
    const std::string date = dateEbp(e.date);
    const bool debit = sansBlancs(e.sens) == "D";
    // The amount is read before any element is written for this line, so a bad amount ends the
    // conversion without opening a journal or voucher for it.
    const double valeur = nombre(e.montant, "le montant");
    PieceEnCours& p = im.piece;
    if (e.journal != p.journal || !p.journalOuvert) p.ouvreJournal(w, e.journal);
    // A voucher ends when the month changes, even if it is unbalanced, or when it balances and the
    // reference changes or was blank. With F1 debit 120, credit 100 and credit 20, the balance
    // goes 120, 20, 0. A following F2 line opens a new voucher, while another F1 line stays in the
    // same one. An unbalanced voucher goes on across a change of reference within the month. The
    // first 7 characters of the date are its year and month.
    if (p.pieceOuverte
        && (date.substr(0, 7) != p.derniereDate.substr(0, 7)
            || (p.solde.nul() && (e.piece != p.derniereReference || sansBlancs(p.derniereReference).empty()))))
        p.fermePiece(w);
    if (!p.pieceOuverte)
        p.ouvrePiece(w, { { "DEVISE", "E" }, { "COURSDEVISE", "1" }, { "ETAT", "0" }, { "DATEECR", date } });
    // The literal is cut after \xE9 because a hexadecimal escape takes every hexadecimal digit
    // that follows, and the "c" of the next word is one.
    rapporte("Conversion \xE9" "criture - ", im.compteur, " \xE9" "criture(s)");
    // The account goes through the same compte call as in the first pass, which makes each COMPTE
    // written here match one listed in PC. Any sense other than "D" is written as a credit, -1.
    element(w, "LIGNE",
        { { "REFERENCE", e.piece }, { "DATEECR", date }, { "COMPTE", compte(sansBlancs(e.compte)) },
            { "LIBMANU", e.libelle }, { "MONTANTREF", montantEcxEbp(e.montant) }, { "MONTANT", "0" },
            { "SENS", debit ? "1" : "-1" } });
    p.solde.ajoute(debit ? valeur : -valeur);
    p.derniereReference = e.piece;
    p.derniereDate = date;
    return true;
}

void importe(const char* source, const char* cible, int longueur)
{
    fixeLongueurCompte(longueur);
    // The state is declared before the reader, which holds its address in user slot 0. Locals are
    // destroyed in reverse order, so the reader goes first and never holds the address of a dead
    // state.
    Import im;
    const Lecteur l(Lecteur::Genre::Texte, source, cible, &im);
    if (!l) return;
    TXmlWriter* w = l.ecrivain();
    TParser_SetOnLine(l.get(), rappelLigne<compteDeLigne>);
    // The same reader runs twice over the source. INFORMATION, DOSSIER and PC are written between
    // the two runs, only if the first succeeded, and the set gives the accounts in sorted order.
    // The counter returns to 1 so that the progress of the entries starts afresh.
    if (TParser_Execute(l.get())) {
        element(w, "INFORMATION",
            { { "DOSSIER", "FICHIER EBP" }, { "EMETTEUR", "FICHIER EBP" }, { "VERSIONEMETTEUR", "V3" },
                { "DATECREATION", aujourdhuiIso() }, { "VERSIONECX", "V1.10" } });
        ecritDossierEuro(w);
        TXmlWriter_AddStartTag(w, "PC");
        for (const std::string& c : im.comptes)
            element(w, "COMPTE",
                { { "COMPTE", c }, { "NOM", "Nom \xE0 d\xE9" "finir" }, { "OPTIONS", std::to_string(optionsCompte(c)) } });
        TXmlWriter_AddEndTag(w, "PC");
        im.comptes.clear();
        im.compteur = 1;
        passeLignes(l.get(), rappelLigne<ligneEcriture>, finDesPieces<Import>);
    }
}

// ---------------------------------------------------------------- ECX to entries

struct Export
{
    std::string journal;
    int compteur = 1;
};

// A LIGNE does not carry its journal, so the code of the last JOURNAL met is kept in the state.
// Elements other than these two are passed over.
bool elementEcx(TParser* l, TSortie* s, const char* nom, const TNvpList* a)
{
    Export& ex = etat<Export>(l);
    const std::string_view e = nom;
    const auto val = [a](const char* n) { return std::string(TNvpList_Value(a, n)); };
    if (e == "JOURNAL") {
        ex.journal = val("CODE");
    } else if (e == "LIGNE") {
        // Taken before rapporte, which receives the counter by reference, so the number written is
        // the one from before that call.
        const int numero = ex.compteur;
        rapporte("Conversion \xE9" "criture - ", ex.compteur, " \xE9" "criture(s)");
        // A line comes out as 1,15012024,VE,411000000,,"Facture","F1",120.00,D,,,EUR for an
        // account length of 9. The reference is cut to 10 characters before quoting, so the cut
        // cannot split a doubled quote or drop the closing one. The amount keeps its "." since ","
        // separates the fields.
        ecrit(s,
            std::to_string(numero) + "," + versJJMMAAAA(val("DATEECR")) + "," + ex.journal + ","
                + compte(sansBlancs(val("COMPTE"))) + ",," + cite(sansBlancs(val("LIBMANU"))) + ","
                + cite(debut(val("REFERENCE"), 10)) + "," + val("MONTANTREF") + "," + (val("SENS") == "1" ? "D" : "C")
                + ",,,EUR\r\n");
    }
    return true;
}

void exporte(const char* source, const char* cible, int longueur)
{
    fixeLongueurCompte(longueur);
    Export ex;
    parcourtEcx(source, cible, &ex, rappelElement<elementEcx>);
}

// ---------------------------------------------------------------- balances

// The balance dialogue's values, library-wide: empty journal and 30/12/1899 when loaded.
struct DialogueBalance
{
    std::string journal;
    std::string date = "1899-12-30";
};

// A single instance lives as long as the library stays loaded. GetObjBalance fills it and
// elementBax reads it, so the dialogue items must be given before the balance export, and their
// values stay for later exports.
DialogueBalance& dialogue()
{
    static DialogueBalance d;
    return d;
}

struct Balance
{
    int compteur = 1;
};

bool ligneBalance(TParser* l, TXmlWriter* w, const char* ligne)
{
    Balance& b = etat<Balance>(l);
    ItemBalance i;
    if (!litBalance(ligne, i)) return true;
    rapporte("Conversion balance - ", b.compteur, " compte(s)");
    // The file gives one amount per account, so it serves both as the movement and as the balance
    // of its side. For 150.00 with sense C, the credit and the credit balance are 150.00 and the
    // two debit values 0.00. Any other sense goes to the debit side.
    if (i.sens == "C")
        ecritLigneBal(w, i.compte, i.nom, "0.00", i.montant, "0.00", i.montant);
    else
        ecritLigneBal(w, i.compte, i.nom, i.montant, "0.00", i.montant, "0.00");
    return true;
}

int surFinBalance(TParser*, TXmlWriter* w)
{
    TXmlWriter_AddEndTag(w, "BAL");
    return 1;
}

void balanceVersBax(const char* source, const char* cible)
{
    Balance b;
    const Lecteur l(Lecteur::Genre::Bax, source, cible, &b);
    if (!l) return;
    ecritInformationBax(l.ecrivain(), "", "EBP");
    TXmlWriter_AddStartTag(l.ecrivain(), "BAL");
    passeLignes(l.get(), rappelLigne<ligneBalance>, surFinBalance);
}

// A blank amount counts as zero and is settled before nombre is reached, since nombre ends the
// conversion on a text that is not a number.
bool nonNul(std::string_view montant) { return !sansBlancs(montant).empty() && nombre(montant, "le solde") != 0.0; }

bool elementBax(TParser* l, TSortie* s, const char* nom, const TNvpList* a)
{
    if (std::string_view(nom) != "LIGNEBAL") return true;
    Balance& b = etat<Balance>(l);
    const auto val = [a](const char* n) { return std::string(TNvpList_Value(a, n)); };
    const std::string sens = val("SENS");
    // Without SENS, the side is that of the balance that is not zero.
    const bool debit = sens.empty() ? nonNul(val("SOLDEDEBIT")) : sens == "1";
    const int numero = b.compteur;
    // The dialogue's date and journal are repeated on each line, for example
    // 1,311224,AN,411000000,,"Client","",150.00,D. When SENS is missing and the debit balance is
    // zero, the line takes the credit balance, even if that is zero too.
    const std::string t = std::to_string(numero) + "," + versJJMMAA(dialogue().date) + "," + dialogue().journal + ","
        + compte(sansBlancs(val("COMPTE"))) + ",," + cite(val("NOM")) + ",\"\","
        + (debit ? val("SOLDEDEBIT") + ",D" : val("SOLDECREDIT") + ",C") + "\r\n";
    rapporte("Conversion balance - ", b.compteur, " compte(s)");
    ecrit(s, t);
    return true;
}

void balanceDepuisBax(const char* source, const char* cible)
{
    Balance b;
    parcourtEcx(source, cible, &b, rappelElement<elementBax>);
}

bool ligneEbp(const LigneLue& l)
{
    ItemEbp e;
    if (!litLigne(l.texte, e)) return false;
    const std::string jour = e.date.substr(0, 2);
    // The length is tested because the bounds are compared as text: a lone "2" would fall between
    // "01" and "31". The sense must be exactly D or C, with no trimming.
    return (e.sens == "D" || e.sens == "C") && jour.size() == 2 && jour >= "01" && jour <= "31";
}

// "DD/MM/YYYY" (or "DD/MM/YY"), possibly followed by a time, as the regional settings write it.
bool dateRegionale(std::string_view t, std::string& iso)
{
    t = sansBlancs(t);
    const std::size_t blanc = t.find(' ');
    if (blanc != std::string_view::npos) t = t.substr(0, blanc);
    int j = 0, m = 0, a = 0;
    char fin = 0;
    const std::string s(t);
    // The %c catches whatever follows the year: "31/12/20245" converts four items instead of three
    // and is refused. One-digit days and months are accepted, and "1/2/2024" is rebuilt as
    // 01022024.
    if (std::sscanf(s.c_str(), "%2d/%2d/%4d%c", &j, &m, &a, &fin) != 3) return false;
    // The year's length is measured in the text, because the number alone cannot tell "24" from
    // "0024". Two digits give 2049 for 49 and 1950 for 50; a length other than 2 or 4 is refused.
    const std::size_t annee = s.size() - s.rfind('/') - 1;
    if (annee == 2) a = a < 50 ? 2000 + a : 1900 + a;
    else if (annee != 4) return false;
    char d[16];
    std::snprintf(d, sizeof d, "%02d%02d%04d", j, m, a);
    // The error is caught here because GetObjBalance calls this outside protege, and an exception
    // must not leave a C export.
    try {
        iso = dateJJMMAAAA(d);
    } catch (const ErreurConversion&) {
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- exports

VZ_EXPORTS_ECRITURES(importe, exporte)
VZ_EXPORTS_BALANCES(balanceVersBax, balanceDepuisBax)

VZ_EXPORTE unsigned char IsFileImportBy(const char* fichier)
{
    const std::vector<LigneLue> l = premieresLignes(fichier, 2);
    // The first line must be there, end with its line feed and look like an entry. The second
    // counts only if it is complete, so a file of a single entry is still recognised.
    bool reconnu = !l.empty() && l[0].complete && ligneEbp(l[0]);
    if (l.size() > 1 && l[1].complete) reconnu = reconnu && ligneEbp(l[1]);
    return reconnu ? 1 : 0;
}

VZ_EXPORTE unsigned char IsBalImportBy(const char* fichier)
{
    const std::vector<LigneLue> l = premieresLignes(fichier, 1);
    if (l.empty()) return 0;
    // litBalance throws when a line has an account but not the rest. During recognition that only
    // means the file is of another kind, so it becomes 0.
    try {
        ItemBalance b;
        return litBalance(l[0].texte, b) && (b.sens == "C" || b.sens == "D") ? 1 : 0;
    } catch (const ErreurConversion&) {
        return 0;
    }
}

VZ_EXPORTE const char* GetNomLongImp(void) { return "Import Ecritures EBP (Format V3)"; }
VZ_EXPORTE const char* GetNomLongExp(void) { return "Export Ecritures EBP (Format V3)"; }
VZ_EXPORTE const char* GetNomFichier(void) { return "Ecritures.txt"; }
VZ_EXPORTE const char* GetFiltreFichier(void) { return "Format EBP V3 (*.txt)|*.txt"; }
VZ_EXPORTE const char* GetNomLongImpBal(void) { return "Import Balance EBP"; }
VZ_EXPORTE const char* GetNomLongExpBal(void) { return "Export Balance EBP"; }
VZ_EXPORTE const char* GetNomFichierBal(void) { return "Balance.txt"; }
VZ_EXPORTE const char* GetFiltreFichierBal(void) { return "Format EBP (*.txt)|*.txt"; }

// The EBP balance dialogue, item by item: 1 for a known item. The caller's buffers hold at least
// 256 bytes. A "SAISIE2" value that is not a date is refused (0) and changes nothing.
VZ_EXPORTE int GetObjBalance(const char* item, char* libelle, char* valeur, char* format)
{
    if (!item) return 0;
    const std::string_view i = item;
    // Each output buffer may be null. Otherwise at most 255 characters and the terminator are
    // written.
    const auto ecris = [](char* tampon, const char* t) {
        if (tampon) std::snprintf(tampon, 256, "%s", t);
    };
    if (i == "TITRE") {
        ecris(libelle, "Info EBP");
    } else if (i == "MEMO") {
        ecris(libelle,
            "Veuillez renseigner les informations suppl\xE9mentaires, requises pour le bon fonctionnement de la "
            "balance EBP.\n");
    } else if (i == "SAISIE1") {
        ecris(libelle, "Journal AN");
        ecris(format, "A8 Car=M Obl");
        dialogue().journal = valeur ? std::string(valeur, strnlen(valeur, 255)) : std::string();
    } else if (i == "SAISIE2") {
        ecris(libelle, "Date");
        ecris(format, "D JMA Auj");
        // valeur is both input and output: it is read up to 255 characters, and when blank it
        // receives today's date, which is also the one stored. A refused date returns before the
        // stored one is touched.
        const std::string_view v = valeur ? sansBlancs(std::string_view(valeur, strnlen(valeur, 255))) : "";
        if (v.empty()) {
            dialogue().date = aujourdhuiIso();
            ecris(valeur, aujourdhuiJJMMAAAA('/').c_str());
        } else {
            std::string iso;
            if (!dateRegionale(v, iso)) return 0;
            dialogue().date = iso;
        }
    } else {
        return 0;
    }
    return 1;
}
