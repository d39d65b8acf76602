// QorSage: the converter plug-in of the Sage "Ligne 30 et 100" entry files (version 10.x, "VER7"),
// to and from ECX, and of the Sage "Etats financiers" balance text, to and from BAX. The Sage
// entry file is OEM (code page 850) text both ways; the balance text is Windows-1252.

#include "apps/plugins/commun/convertisseur.h"

#include <algorithm>
#include <map>
#include <memory>

using namespace greffon;

namespace {

// What a conversion may gather before it is refused: memory stays bounded whatever the file.
constexpr std::size_t kComptesMax = 1000000;
constexpr std::size_t kJournauxMax = 200; // one reading of the file per journal
constexpr std::size_t kDevisesMax = 1000;
constexpr std::size_t kPaysMax = 10000;
// The entry lines kept in memory from the accounts' reading, so that each journal's entries are
// written without reading the file again; past this, each journal reads the file once more.
constexpr std::size_t kEcrituresGardeesMax = std::size_t(64) << 20;

struct ItemCompte
{
    std::string compte, nom;
    std::string options[4]; // Sage values 9 to 12
    std::string civilite, nomAdresse, ligne1, ligne2, cp, ville, pays, nii, solde;
    std::string domiciliation, rib1, rib2, rib3, rib4, gestionIban;
};

struct ItemJournal
{
    std::string code, nom, compteAssocie, type;
    bool declare = false; // by a "#MCJR" record
    bool utilise = false;
};

struct ItemDevise
{
    int numero = 0;
    std::string valeur1, valeur3, iso;
};

// The state of one import: its lists and the voucher being written.
struct Import
{
    std::vector<ItemJournal> journaux;
    std::vector<ItemDevise> devises;
    std::vector<std::string> pays;
    std::map<std::string, ItemCompte> comptes; // by number, in text order
    // The entry lines of each journal (by code in capitals), in file order, as `garde` keeps them;
    // dropped, and read from the file again, when one would not convert or past the budget.
    std::map<std::string, std::string> ecrituresGardees;
    std::size_t tailleGardee = 0;
    bool ecrituresEnMemoire = true;
    // The reading of the settings and the accounts together: an account record met, and a country
    // or a journal declared after one (the accounts are then read again once the settings are known).
    bool compteVu = false;
    bool ordreRompu = false;
    bool informationEcrite = false;
    bool compteGeneralVu = false;
    int compteur = 1;
    // The voucher being written.
    const ItemJournal* journal = nullptr;
    std::string prefixeJournal; // the progress line's start for that journal
    bool pieceOuverte = false;
    std::string datePiece;
    std::string reference;
    bool devise = false;
    Solde solde;
};

Import& import(TParser* l) { return etat<Import>(l); }

// The record's value i; a record too short for it ends the conversion.
struct Valeurs
{
    const char* balise;
    const char* const* v;
    int n;
    std::string_view operator[](int i) const
    {
        if (i >= n)
            echoue(std::string("l'enregistrement ") + balise + " n'a que " + std::to_string(n) + " valeur(s), "
                + std::to_string(i + 1) + " au moins sont attendues");
        return v[i];
    }
};

std::string mois(const std::string& date) { return date.substr(0, 7); }

void pleinSi(bool plein, const char* quoi)
{
    if (plein) echoue(std::string("trop de ") + quoi + " dans le fichier");
}

// ---------------------------------------------------------------- first pass

bool parametres(TParser* l, TXmlWriter* w, const char* balise, const char* const* v, int n)
{
    Import& im = import(l);
    const Valeurs val { balise, v, n };
    const std::string_view tag = balise;
    if (tag == "#MDOS") {
        if (im.informationEcrite) return true; // one company only
        const std::string debut = datePeriode(val[12], dateJJMMAA), fin = datePeriode(val[17], dateJJMMAA);
        element(w, "INFORMATION",
            { { "VERSIONECX", "V1.10" }, { "DOSSIER", val[0] }, { "EMETTEUR", "SAGE" }, { "VERSIONEMETTEUR", "VER7" },
                { "DATECREATION", aujourdhuiIso() }, { "PERIODEDEBUTN", debut }, { "PERIODEFINN", fin } });
        im.informationEcrite = true;
    } else if (tag == "#MDEV") {
        for (int g = 0; g + 1 < n; g += 18) {
            if (val[g + 1].empty()) break;
            pleinSi(im.devises.size() >= kDevisesMax, "devises");
            ItemDevise d;
            d.numero = int(im.devises.size()) + 1;
            d.valeur1 = val[g + 1];
            d.valeur3 = val[g + 3];
            d.iso = val[g + 7];
            im.devises.push_back(std::move(d));
        }
    } else if (tag == "#MPAY") {
        pleinSi(im.pays.size() >= kPaysMax, "pays");
        im.pays.emplace_back(val[0]);
    } else if (tag == "#MCJR") {
        pleinSi(im.journaux.size() >= kJournauxMax, "journaux");
        ItemJournal j;
        j.code = majuscules(val[0]);
        j.nom = val[1];
        j.compteAssocie = compte(val[2].empty() ? std::string_view("471") : val[2]);
        const std::string_view t = val[3];
        j.type = t == "0" ? "A" : t == "1" ? "V" : t == "2" ? "T" : "D";
        j.declare = true;
        im.journaux.push_back(std::move(j));
    }
    return true;
}

// ---------------------------------------------------------------- second and third passes

void ajouteCompte(Import& im, const std::string& numero, std::string_view nom)
{
    pleinSi(im.comptes.size() >= kComptesMax, "comptes");
    rapporte("Conversion du plan comptable - ", im.compteur, " compte(s)");
    ItemCompte c;
    c.compte = numero;
    c.nom = nom;
    im.comptes.emplace(numero, std::move(c));
}

std::string codePays(const Import& im, std::string_view nom)
{
    const auto it = std::find(im.pays.begin(), im.pays.end(), nom);
    return it == im.pays.end() ? std::string(nom) : std::to_string(it - im.pays.begin());
}

std::string compteLigne(const Valeurs& val);

// The values of an entry line its writing reads (`ligneEcriture`), in this order.
constexpr int kValeursGardees[] = { 0, 1, 3, 6, 7, 10, 15, 16, 17, 18, 24 };
constexpr int kValeursLigne = 25;

// Keeps an entry line for its journal's writing. A line one of whose values would not convert is
// not kept, nor any other: the journals then read the file, which reports the line where it fails.
void garde(Import& im, const Valeurs& val)
{
    if (!im.ecrituresEnMemoire) return;
    const auto abandonne = [&im] {
        im.ecrituresEnMemoire = false;
        std::map<std::string, std::string>().swap(im.ecrituresGardees);
        im.tailleGardee = 0;
    };
    try {
        (void)val[kValeursLigne - 1];
        (void)dateJJMMAA(val[1]);
        if (!val[17].empty()) (void)nombre(val[17], "le montant");
        if (val[15] != "0") (void)entier(val[15], "le num\xE9ro de devise");
        (void)montantEcxSage(val[24]);
        (void)montantEcxSage(val[17]);
        (void)compteLigne(val);
    } catch (const ErreurConversion&) {
        abandonne();
        return;
    }
    std::size_t taille = 0;
    for (const int i : kValeursGardees)
        taille += val[i].size() + 1;
    if (im.tailleGardee + taille > kEcrituresGardeesMax) {
        abandonne();
        return;
    }
    std::string& t = im.ecrituresGardees[majuscules(val[0])];
    for (const int i : kValeursGardees) {
        t.append(val[i]);
        t.push_back('\0');
    }
    im.tailleGardee += taille;
}

bool comptes(TParser* l, TXmlWriter*, const char* balise, const char* const* v, int n)
{
    Import& im = import(l);
    const Valeurs val { balise, v, n };
    const std::string_view tag = balise;
    if (tag == "#MPLG") {
        im.compteGeneralVu = true;
        const std::string numero = compte(val[0]);
        if (im.comptes.count(numero)) return true;
        const std::string_view options[4] = { val[9], val[10], val[11], val[12] };
        ajouteCompte(im, numero, val[2]);
        ItemCompte& c = im.comptes[numero];
        for (int i = 0; i < 4; ++i)
            c.options[i] = options[i];
    } else if (tag == "#MPCT") {
        const std::string numero = compte(val[3]);
        const std::string_view solde = val[20];
        const auto it = im.comptes.find(numero);
        if (it == im.comptes.end() || !it->second.nomAdresse.empty()) return true;
        ItemCompte& c = it->second;
        c.civilite = debut(val[4], 15);
        c.nomAdresse = debut(val[1], 30);
        c.ligne1 = val[7];
        c.ligne2 = val[8];
        c.cp = debut(val[9], 10);
        c.ville = debut(val[10], 30);
        c.pays = codePays(im, val[12]);
        c.nii = debut(val[16], 20);
        c.solde = solde;
    } else if (tag == "#MBQT") {
        const std::string numero = compte(val[3]);
        const std::string_view iban = val[15];
        const auto it = im.comptes.find(numero);
        if (it == im.comptes.end() || !it->second.rib1.empty()) return true;
        ItemCompte& c = it->second;
        c.domiciliation = debut(val[1], 30);
        c.rib1 = debut(val[2], 20);
        c.rib2 = debut(val[3], 20);
        c.rib3 = debut(val[4], 20);
        c.rib4 = debut(val[5], 2);
        c.gestionIban = iban;
    } else if (tag == "#MECG") {
        garde(im, val);
        const std::string code = majuscules(val[0]);
        for (ItemJournal& j : im.journaux)
            if (j.code == code) {
                j.utilise = true;
                return true;
            }
        pleinSi(im.journaux.size() >= kJournauxMax, "journaux");
        ItemJournal j;
        j.code = code;
        j.utilise = true;
        im.journaux.push_back(std::move(j));
    }
    return true;
}

std::string compteLigne(const Valeurs& val)
{
    const std::string_view c = sansBlancs(val[6]);
    return compte(c.empty() ? sansBlancs(val[7]) : c);
}

bool comptesDesLignes(TParser* l, TXmlWriter*, const char* balise, const char* const* v, int n)
{
    Import& im = import(l);
    const std::string numero = compteLigne(Valeurs { balise, v, n });
    if (!im.comptes.count(numero)) ajouteCompte(im, numero, "Libell\xE9 \xE0 d\xE9" "finir");
    return true;
}

// The settings and the accounts in one reading, as long as the settings come first (as Sage writes
// them): what the accounts' records need of them (countries, declared journals) is then known.
bool parametresEtComptes(TParser* l, TXmlWriter* w, const char* balise, const char* const* v, int n)
{
    Import& im = import(l);
    const std::string_view tag = balise;
    if (tag == "#MDOS" || tag == "#MDEV" || tag == "#MPAY" || tag == "#MCJR") {
        if (im.compteVu && (tag == "#MPAY" || tag == "#MCJR")) im.ordreRompu = true;
        return parametres(l, w, balise, v, n);
    }
    if (im.ordreRompu) return true;
    im.compteVu = true;
    return comptes(l, w, balise, v, n);
}

// What the accounts' records had gathered, forgotten before they are read again alone.
void oublieComptes(Import& im)
{
    im.comptes.clear();
    im.compteGeneralVu = false;
    std::map<std::string, std::string>().swap(im.ecrituresGardees);
    im.tailleGardee = 0;
    im.ecrituresEnMemoire = true;
    std::erase_if(im.journaux, [](const ItemJournal& j) { return !j.declare; });
    for (ItemJournal& j : im.journaux)
        j.utilise = false;
    im.compteur = 1;
}

// ---------------------------------------------------------------- what comes between the passes

void ecritDossier(Import& im, TXmlWriter* w)
{
    if (!im.informationEcrite)
        element(w, "INFORMATION",
            { { "VERSIONECX", "V1.10" }, { "DOSSIER", "" }, { "EMETTEUR", "SAGE" }, { "VERSIONEMETTEUR", "VER7" },
                { "DATECREATION", aujourdhuiIso() } });
    TXmlWriter_AddStartTag(w, "DOSSIER");
    ecritDeviseEuro(w);
    for (const ItemDevise& d : im.devises)
        if (d.iso != "FRF" && d.iso != "EUR")
            element(w, "DEVISE", { { "CODE", std::to_string(d.numero) }, { "NOM", d.valeur1 }, { "CODEISO", d.iso } });
    for (std::size_t i = 0; i < im.pays.size(); ++i)
        element(w, "PAYS", { { "CODE", std::to_string(i) }, { "NOM", im.pays[i] } });
    TXmlWriter_AddEndTag(w, "DOSSIER");
}

void ecritPlan(Import& im, TXmlWriter* w)
{
    if (im.comptes.empty()) return;
    TXmlWriter_AddStartTag(w, "PC");
    for (const auto& [numero, c] : im.comptes) {
        const int prefixe = optionsCompte(numero);
        int options = prefixe;
        if (c.options[1] == "1" && prefixe == 0) options += 1;
        if (c.options[0] == "1") options += 16;
        if (c.options[2] == "1") options += 4096;
        if (c.options[3] == "1") options += 4;
        element(w, "COMPTE",
            { { "COMPTE", numero }, { "NOM", c.nom }, { "OPTIONS", std::to_string(options) },
                { "SOLDE", montantEcxSage(c.solde) }, { "NII", c.nii } },
            false);
        if (prefixe != 0 && !c.nomAdresse.empty())
            element(w, "COMPTEADRESSE",
                { { "CIVILITE", c.civilite }, { "NOM", c.nomAdresse }, { "ADR", c.ligne1 + "\r\n" + c.ligne2 },
                    { "CP", c.cp }, { "VILLE", c.ville }, { "PAYS", c.pays } });
        if (prefixe != 0 && !c.rib1.empty())
            element(w, "COMPTERIB",
                { { "DOMICILIATION", c.domiciliation }, { "RIB1", c.rib1 }, { "RIB2", c.rib2 }, { "RIB3", c.rib3 },
                    { "RIB4", c.rib4 }, { "GESTIONIBAN", c.gestionIban } });
        TXmlWriter_AddEndTag(w, "COMPTE");
    }
    TXmlWriter_AddEndTag(w, "PC");
}

// ---------------------------------------------------------------- entries, journal by journal

bool ligneEcriture(TParser* l, TXmlWriter* w, const char* balise, const char* const* v, int n)
{
    Import& im = import(l);
    const Valeurs val { balise, v, n };
    if (majuscules(val[0]) != im.journal->code) return true;
    const std::string_view enDevise = val[24]; // the last value read: the record is whole
    const std::string date = dateJJMMAA(val[1]);
    const std::string_view sens = val[16];
    const std::string_view montant = val[17];
    const double signe = sens == "1" ? -1.0 : 1.0;
    const double valeur = montant.empty() ? 0.0 : nombre(montant, "le montant");
    // A balanced voucher or another month ends the voucher.
    if ((im.pieceOuverte && im.solde.nul()) || mois(date) != mois(im.datePiece)) {
        if (im.pieceOuverte) TXmlWriter_AddEndTag(w, "PIECE");
        im.pieceOuverte = false;
        im.solde.remetAZero();
    }
    if (!im.pieceOuverte) {
        std::string devise = "E";
        im.devise = false;
        const std::string_view numero = val[15];
        if (numero != "0") {
            const long long d = entier(numero, "le num\xE9ro de devise");
            if (d >= 0 && std::size_t(d) < im.devises.size() && im.devises[std::size_t(d)].iso != "EUR") {
                im.devise = true;
                devise = std::to_string(im.devises[std::size_t(d)].numero);
            }
        }
        element(w, "PIECE", { { "DATEECR", date }, { "ETAT", "0" }, { "DEVISE", devise }, { "COURSDEVISE", "1" } },
            false);
        im.pieceOuverte = true;
    }
    im.datePiece = date;
    im.reference = val[3];
    im.solde.ajoute(signe * valeur);
    rapporte(im.prefixeJournal.c_str(), im.compteur, " \xE9" "criture(s)");
    element(w, "LIGNE",
        { { "COMPTE", compteLigne(val) }, { "DATEECR", date },
            { "MONTANT", im.devise ? montantEcxSage(enDevise) : std::string("0.00") },
            { "MONTANTREF", montantEcxSage(montant) }, { "SENS", sens == "0" ? "1" : "-1" },
            { "REFERENCE", val[3] }, { "LIBMANU", debut(val[10], 60) }, { "CARLETTRAGE", debut(val[18], 5) } });
    return true;
}

// A journal's entry lines written from memory, as its reading of the file would write them.
bool rejoue(TParser* l, TXmlWriter* w, const std::string& lignes)
{
    const char* v[kValeursLigne];
    for (const char*& x : v)
        x = "";
    for (std::size_t p = 0; p < lignes.size();) {
        for (const int i : kValeursGardees) {
            v[i] = lignes.data() + p;
            p += std::char_traits<char>::length(v[i]) + 1;
        }
        if (!ligneEcriture(l, w, "#MECG", v, kValeursLigne)) return false;
    }
    return true;
}

void importe(const char* source, const char* cible, int longueur)
{
    fixeLongueurCompte(longueur);
    auto im = std::make_unique<Import>();
    const Lecteur lecteur(Lecteur::Genre::Sage, source, cible, im.get());
    if (!lecteur) return;
    TParser* l = lecteur.get();
    *TParser_Int(l, TPARSER_LECTURE_OEM) = 1;
    TXmlWriter* w = lecteur.ecrivain();
    InsertMemoLine(reglages().progression, "Conversion des param\xE8tres dossier");
    const auto passe = [&](const char* filtre, TOnRecord rappel) {
        TParser_SetFilter(l, filtre);
        TParser_SetOnRecord(l, rappel);
        return TParser_Execute(l) != 0;
    };
    im->compteur = 1;
    bool ok = passe("#MDOS;#MDEV;#MPAY;#MCJR;#MPLG;#MPCT;#MBQT;#MECG;", rappelEnregistrement<parametresEtComptes>);
    if (ok && im->ordreRompu) {
        oublieComptes(*im);
        ok = passe("#MPLG;#MPCT;#MBQT;#MECG;", rappelEnregistrement<comptes>);
    }
    if (ok) ecritDossier(*im, w);
    if (ok && !im->compteGeneralVu) {
        im->compteur = 1;
        ok = passe("#MECG;", rappelEnregistrement<comptesDesLignes>);
    }
    if (ok) ecritPlan(*im, w);
    for (const ItemJournal& j : im->journaux) {
        if (!ok) break;
        if (!j.utilise) continue;
        if (j.nom.empty())
            element(w, "JOURNAL", { { "CODE", j.code } }, false);
        else
            element(w, "JOURNAL",
                { { "CODE", j.code }, { "NOM", j.nom }, { "CMPTASSOCIE", j.compteAssocie }, { "TYPEJOURNAL", j.type } },
                false);
        im->journal = &j;
        im->prefixeJournal = "Conversion des \xE9" "critures du journal " + j.code + " - ";
        im->pieceOuverte = false;
        im->solde.remetAZero();
        im->datePiece.clear();
        im->compteur = 1;
        if (im->ecrituresEnMemoire) {
            const auto lignes = im->ecrituresGardees.find(j.code);
            ok = lignes == im->ecrituresGardees.end()
                || protege(l, [&] { return rejoue(l, w, lignes->second); }) != 0;
            // What stopped the writing (a lack of memory) ends the conversion as a reading would.
            if (!ok) passe("#MECG;", [](TParser*, TXmlWriter*, const char*, const char* const*, int) { return 0; });
        } else {
            ok = passe("#MECG;", rappelEnregistrement<ligneEcriture>);
        }
        if (im->pieceOuverte) TXmlWriter_AddEndTag(w, "PIECE");
        TXmlWriter_AddEndTag(w, "JOURNAL");
    }
}

// ---------------------------------------------------------------- export

struct Export
{
    std::string journal;
    int compteur = 1;
    TSortie* sortie = nullptr;
};

// A Sage record: the tag line, then one value per line, each ended by CR LF, in OEM.
void enregistrement(TSortie* s, const char* balise, const std::vector<std::string>& valeurs)
{
    std::string t = std::string(balise) + "\r\n";
    for (const std::string& v : valeurs)
        t += v + "\r\n";
    if (!TSortie_WriteOem(s, t.data(), int(t.size()))) echoue("le fichier cible ne peut pas \xEAtre \xE9" "crit");
}

bool elementEcx(TParser* l, TSortie* s, const char* nom, const TNvpList* a)
{
    Export& ex = etat<Export>(l);
    ex.sortie = s;
    const std::string_view e = nom;
    const auto val = [a](const char* n) { return std::string(TNvpList_Value(a, n)); };
    if (e == "INFORMATION") {
        enregistrement(s, "#FLG 000", {});
        enregistrement(s, "#VER 7", {});
    } else if (e == "COMPTE") {
        const std::string o = val("OPTIONS");
        const long long options = sansBlancs(o).empty() ? 0 : entier(o, "l'option du compte");
        const auto drapeau = [options](long long bit) { return std::string((options & bit) ? "1" : "0"); };
        // Values 10 to 13: the options the import reads back from values 10 to 12 first.
        enregistrement(s, "#MPLG",
            { compte(val("COMPTE")), "0", debut(val("NOM"), 35), "", "0", "0", "", "", "0", "0", drapeau(1),
                drapeau(4096), drapeau(4), drapeau(16), "0", aujourdhuiJJMMAA(), "", "0", "0", "" });
    } else if (e == "JOURNAL") {
        ex.journal = val("CODE");
    } else if (e == "LIGNE") {
        rapporte("Conversion \xE9" "critures - ", ex.compteur, " \xE9" "criture(s)");
        enregistrement(s, "#MECG",
            { ex.journal, versJJMMAA(val("DATEECR")), "", debut(val("REFERENCE"), 13), "", "",
                compte(val("COMPTE")), "", "", "", debut(val("LIBMANU"), 35), "0", "", "", val("QUANTITE"), "0",
                val("SENS") == "-1" ? "1" : "0", montantSage(val("MONTANTREF")), "", "", "", "0", "0", "0", "", "" });
    }
    return true;
}

void exporte(const char* source, const char* cible, int longueur)
{
    fixeLongueurCompte(longueur);
    Export ex;
    const Lecteur l(Lecteur::Genre::Ecx, source, cible, &ex);
    if (!l) return;
    TParser_SetOnElement(l.get(), rappelElement<elementEcx>);
    // "#FIN" ends the file, while the reader's output is still open.
    if (TParser_Execute(l.get()) && ex.sortie) TSortie_WriteOem(ex.sortie, "#FIN\r\n", 6);
}

// ---------------------------------------------------------------- balances

struct Balance
{
    bool entete = false;
    int compteur = 1;
};

bool ligneBalance(TParser* l, TXmlWriter* w, const char* ligne)
{
    Balance& b = etat<Balance>(l);
    if (!b.entete) {
        ecritInformationBax(w, "SAGE", "SAGE ETAT FINANCIER");
        TXmlWriter_AddStartTag(w, "BAL");
        b.entete = true;
    }
    // Six fields between TABs, each taken when the TAB that ends it is there (the sixth after the
    // fifth TAB); a field the line does not hold is empty.
    std::string_view reste = ligne;
    std::string_view champs[6];
    for (int k = 0; k < 5; ++k) {
        const std::size_t tab = reste.find('\t');
        if (tab == std::string_view::npos) break;
        champs[k] = sansBlancs(reste.substr(0, tab));
        reste.remove_prefix(tab + 1);
        if (k == 4) champs[5] = sansBlancs(reste);
    }
    rapporte("Conversion balance - ", b.compteur, " compte(s)");
    ecritLigneBal(w, compte(champs[0]), champs[1], montantEcxSage(champs[2]), montantEcxSage(champs[3]),
        montantEcxSage(champs[4]), montantEcxSage(champs[5]));
    return true;
}

int surFinBalance(TParser* l, TXmlWriter* w)
{
    if (etat<Balance>(l).entete) TXmlWriter_AddEndTag(w, "BAL");
    return 1;
}

void balanceVersBax(const char* source, const char* cible)
{
    Balance b;
    const Lecteur l(Lecteur::Genre::Bax, source, cible, &b);
    if (!l) return;
    passeLignes(l.get(), rappelLigne<ligneBalance>, surFinBalance);
}

bool elementBax(TParser* l, TSortie* s, const char* nom, const TNvpList* a)
{
    if (std::string_view(nom) != "LIGNEBAL") return true;
    int& compteur = etat<int>(l);
    const auto val = [a](const char* n) { return std::string(TNvpList_Value(a, n)); };
    rapporte("Conversion balance - ", compteur, " compte(s)");
    ecrit(s,
        compte(val("COMPTE")) + "\t" + val("NOM") + "\t" + montantSage(val("DEBIT")) + "\t" + montantSage(val("CREDIT"))
            + "\t" + montantSage(val("SOLDEDEBIT")) + "\t" + montantSage(val("SOLDECREDIT")) + "\r\n");
    return true;
}

void balanceDepuisBax(const char* source, const char* cible)
{
    int compteur = 1;
    parcourtEcx(source, cible, &compteur, rappelElement<elementBax>);
}

} // namespace

// ---------------------------------------------------------------- exports

VZ_EXPORTS_ECRITURES(importe, exporte)
VZ_EXPORTS_BALANCES(balanceVersBax, balanceDepuisBax)

VZ_EXPORTE unsigned char IsFileImportBy(const char* fichier)
{
    const std::vector<LigneLue> l = premieresLignes(fichier, 2);
    return l.size() == 2 && commencePar(l[0].texte, "#FLG") && commencePar(l[1].texte, "#VER") ? 1 : 0;
}

VZ_EXPORTE const char* GetNomLongImp(void) { return "SAGE Ligne 30 et 100 version 10.x (VER7)"; }
VZ_EXPORTE const char* GetNomLongExp(void) { return "SAGE Ligne 30 et 100 version 10.x (VER7)"; }
VZ_EXPORTE const char* GetFiltreFichier(void) { return "Format SAGE Ligne 30 et 100 version 10.x (*.txt)|*.txt"; }

VZ_EXPORTE const char* GetNomFichier(void)
{
    // Kept per thread so that the text stays readable after the call.
    thread_local std::string nom;
    nom = "CSA" + aujourdhuiJJMMAA() + ".txt";
    return nom.c_str();
}

VZ_EXPORTE unsigned char IsBalImportBy(const char* fichier)
{
    const std::vector<LigneLue> l = premieresLignes(fichier, 1);
    return !l.empty() && l[0].complete && std::count(l[0].texte.begin(), l[0].texte.end(), '\t') >= 2 ? 1 : 0;
}

VZ_EXPORTE const char* GetNomLongImpBal(void) { return "Import balance SAGE Etats financiers"; }
VZ_EXPORTE const char* GetNomLongExpBal(void) { return "Export balance SAGE Etats financiers"; }
VZ_EXPORTE const char* GetNomFichierBal(void) { return "BalSage.txt"; }
VZ_EXPORTE const char* GetFiltreFichierBal(void) { return "Format Sage Etats financiers (*.txt)|*.txt"; }
