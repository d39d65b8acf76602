/*
 * Builds, fills and writes the rubrics of one VAT return, as the XML readers hand over the
 * elements of its files. CreateRubriques must run first: it makes the rubrics, then links their
 * dependencies and refuses cycles. FillRubriques then either computes values from accounting rows
 * or restores a stored result, the root element of the data file deciding which. Both paths meet
 * in the same rubric list, which EcritResultat turns into the text that Archive and TexteResultat
 * share. The current rubric, the reload flag and the line index are state passed between reader
 * callbacks, so the order of the calls matters.
 */
#include "vatreturn/calcultva.h"

#include "vatreturn/lecteurxml.h"
#include "vatreturn/rapport.h"

#include "platform/codepage/codepage.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace vatreturn {

using rapport::Operation;
using rapport::UniteCalcul;

namespace {

    // The form code put before each rubric code by RubriqueRequise, so the code "HD" is looked up
    // as "CA3HD".
    const QString kCA3 = QStringLiteral("CA3");
    const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>";

    // Each attribute of a header element and the rubric of form CA3 it fills, in the order they are set.
    struct Entete
    {
        const char* attribut;
        const char* rubrique;
    };
    // CREDITTVA goes to HD, an amount that the arithmetic checks later add into the deductible
    // total HG; the other three attributes fill descriptive fields.
    constexpr std::array<Entete, 4> kParams = { {
        { "CREDITTVA", "HD" }, { "DATEDEBUT", "AADATEDEBUT" }, { "DATEFIN", "AADATEFIN" }, { "DEFINITIVE", "AADEFINITIVE" },
    } };
    // PERIODE is stored in AAPERIODE here, but FillRubriquesSpef replaces it with a code worked
    // out from the dates once the data file has been read.
    constexpr std::array<Entete, 11> kTresorerie = { {
        { "NOM", "AATRESORNOM" }, { "ADRESSE", "AATRESORADRESSE" }, { "ADRESSESUITE", "AATRESORADRESSESUITE" },
        { "CPVILLE", "AATRESORCPVILLE" }, { "RECETTE", "AARECETTE" }, { "NUMDOSSIER", "AANUMDOSSIER" },
        { "CLE", "AACLE" }, { "PERIODE", "AAPERIODE" }, { "CDI", "AACDI" }, { "CODESERVICE", "AACODESERVICE" },
        { "REGIME", "AAREGIME" },
    } };
    constexpr std::array<Entete, 6> kTiers = { {
        { "NOM", "AATIERSNOM" }, { "ADRESSE", "AATIERSADRESSE" }, { "ADRESSESUITE", "AATIERSADRESSESUITE" },
        { "CPVILLE", "AATIERSCPVILLE" }, { "APE", "AAAPE" }, { "INTRACOMMUNAUTAIRE", "AAINTRACOMMUNAUTAIRE" },
    } };

    // Sets one rubric per table row from the attribute named beside it. The lookup is passed in
    // because RubriqueRequise is private to the class; it throws on a missing rubric, so a
    // definitions file must hold all the rubrics of a table as soon as its element appears in the
    // data.
    template <size_t N>
    void RemplitEntete(const std::array<Entete, N>& table, const TAttributs& attributs,
        const std::function<TItemRubrique&(const QString&)>& rubrique)
    {
        for (const Entete& e : table)
            rubrique(QLatin1String(e.rubrique)).SetAsXML(attributs.Valeur(QLatin1String(e.attribut)));
    }

    // Destroys a reader under the clean-up report, in every case.
    struct Lecteur
    {
        const char* nom;
        std::unique_ptr<TLecteurXML> lecteur = std::make_unique<TLecteurXML>();
        ~Lecteur()
        {
            rapport::Nettoyage(UniteCalcul, nom, __LINE__, [&] { lecteur.reset(); });
        }
    };

    // The year padded with zeros to the asked width: 2007 gives "2007" for 4 digits and "07" for
    // 2.
    QString Annee(const QDate& d, int chiffres)
    {
        const int annee = chiffres == 4 ? d.year() : d.year() % 100;
        return QStringLiteral("%1").arg(annee, chiffres, 10, QLatin1Char('0'));
    }

} // namespace

// Lets a row find its lines by looking up the beginnings of its account instead of trying each
// line. The hash and the equality both work on QStringView and are marked transparent, so a slice
// of the account is looked up without building a QString for it. Both must keep treating equal
// texts alike, whichever of the two types holds them.
struct TCalculTVA::IndexLignes
{
    struct Hachage
    {
        using is_transparent = void;
        size_t operator()(QStringView v) const noexcept { return qHash(v); }
    };
    struct Egalite
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    // Root: (rubric, line) in the set's order.
    std::unordered_map<QString, std::vector<std::pair<int, int>>, Hachage, Egalite> parRacine;
    std::vector<qsizetype> longueurs; // the lengths of the roots, increasing
};

TCalculTVA::TCalculTVA()
{
    Operation(UniteCalcul, "TCalculTVA::TCalculTVA", __LINE__, [] { });
}

// Records where the lines of each account root stand, as positions in the rubric list and in the
// rubric's own lines. The positions hold only while no rubric or line is added, which is why
// FillRubriques makes the index after the definitions are complete. Walking in list order leaves
// the list of each root already sorted.
void TCalculTVA::IndexeLignes()
{
    auto index = std::make_unique<IndexLignes>();
    for (int i = 0; i < Count(); ++i) {
        const TItemRubrique& r = Rubrique(i);
        if (r.Type() != 'N') continue; // lines of a date or a text never act
        for (int j = 0; j < r.GetLignesCount(); ++j) {
            const QString& racine = r.Lignes()[static_cast<size_t>(j)]->Compte;
            index->parRacine[racine].emplace_back(i, j);
            // Each length is kept once. With the roots "44", "70" and "4457" the lengths are 2 and
            // 4, so a row costs two lookups however many roots there are.
            if (std::find(index->longueurs.begin(), index->longueurs.end(), racine.size()) == index->longueurs.end())
                index->longueurs.push_back(racine.size());
        }
    }
    // FillRubriquesFromLigneDonnee stops at the first length greater than the account's, which is
    // right only when the lengths increase.
    std::sort(index->longueurs.begin(), index->longueurs.end());
    m_IndexLignes = std::move(index);
}

// The rubrics are released one at a time, each under its own clean-up report, before the list and
// its index are cleared. In between, the entries hold null pointers, so nothing may look up a
// rubric from here on.
TCalculTVA::~TCalculTVA()
{
    for (Entree& e : m_Rubriques)
        rapport::Nettoyage(UniteCalcul, "m_Rubriques->Objects[i]", __LINE__, [&] { e.rubrique.reset(); });
    rapport::Nettoyage(UniteCalcul, "m_Rubriques", __LINE__, [&] {
        m_Rubriques.clear();
        m_Index.clear();
    });
}

// Reads the definitions and appends what it finds. Nothing empties the list or resets the
// counters, so call it once per object.
void TCalculTVA::CreateRubriques()
{
    Operation(UniteCalcul, "TCalculTVA::CreateRubriques", __LINE__, [&] {
        Lecteur XMLRubrique { "XMLRubrique" };
        XMLRubrique.lecteur->SetOnDebut([this](const QString& nom, const TAttributs& a) { CreateRubOnStartTag(nom, a); });
        XMLRubrique.lecteur->SetOnFin([this](const QString& nom) { CreateRubOnEndTag(nom); });
        XMLRubrique.lecteur->SetFilename(m_FichierRubriques);
        m_ImprimeCourant.clear();
        m_RubriqueCourante = nullptr;
        XMLRubrique.lecteur->Execute();
        // Linking waits for the end of the file because a rubric may depend on one defined after
        // it.
        InitLiensDependances();
    });
}

// Turns each definition element into an object. A LIGNE or DEPENDANCE belongs to the RUBRIQUE
// opened before it and is refused when none is open. The limits count over the whole file, not per
// rubric: the 10000th rubric is accepted and the 10001st throws.
void TCalculTVA::CreateRubOnStartTag(const QString& nom, const TAttributs& attributs)
{
    Operation(UniteCalcul, "TCalculTVA::CreateRubOnStartTag", __LINE__, [&] {
        if (nom == QLatin1String("IMPRIME")) {
            m_ImprimeCourant = attributs.Valeur(QStringLiteral("CODE"));
        } else if (nom == QLatin1String("RUBRIQUE")) {
            if (Count() >= RubriquesMaximales)
                throw Exception(QStringLiteral("Le fichier de définition des rubriques en compte plus de %1").arg(RubriquesMaximales));
            auto rubrique = std::make_unique<TItemRubrique>(*this, attributs);
            // The plain pointer stays good after the move into the list: the rubric lives on the
            // heap, and a growing vector moves only the unique_ptr that owns it.
            TItemRubrique* r = rubrique.get();
            const QString cle = r->LongId();
            // Count() is read before the push, so it is the position the new rubric will take.
            // When the key is already known, its old position is written back: a duplicate is
            // still added to the list, but lookups keep finding the first.
            m_Index.insert(cle.toCaseFolded(), m_Index.value(cle.toCaseFolded(), Count()));
            m_Rubriques.push_back({ cle, std::move(rubrique) });
            r->OnChange = [this](TItemRubrique& changee) { DoOnRubriqueChange(changee); };
            m_RubriqueCourante = r;
        } else if (nom == QLatin1String("LIGNE") || nom == QLatin1String("DEPENDANCE")) {
            if (!m_RubriqueCourante)
                throw Exception(QStringLiteral("Un élément %1 du fichier de définition des rubriques est hors de tout élément RUBRIQUE").arg(nom));
            if (nom == QLatin1String("LIGNE")) {
                if (++m_NombreLignes > LignesMaximales)
                    throw Exception(QStringLiteral("Le fichier de définition des rubriques compte plus de %1 lignes").arg(LignesMaximales));
                m_RubriqueCourante->AddLigne(attributs);
            } else {
                if (++m_NombreDependances > DependancesMaximales)
                    throw Exception(QStringLiteral("Le fichier de définition des rubriques compte plus de %1 dépendances").arg(DependancesMaximales));
                m_RubriqueCourante->AddDependance(attributs);
            }
        }
    });
}

// Forgetting the rubric at its end tag is what lets CreateRubOnStartTag detect a line or a
// dependency placed outside any RUBRIQUE.
void TCalculTVA::CreateRubOnEndTag(const QString& nom)
{
    Operation(UniteCalcul, "TCalculTVA::CreateRubOnEndTag", __LINE__, [&] {
        if (nom == QLatin1String("IMPRIME"))
            m_ImprimeCourant.clear();
        else if (nom == QLatin1String("RUBRIQUE"))
            m_RubriqueCourante = nullptr;
    });
}

// All rubrics are linked before the check, since VerifieCycles follows the links and passes over a
// dependency whose rubric pointer is null.
void TCalculTVA::InitLiensDependances()
{
    Operation(UniteCalcul, "TCalculTVA::InitLiensDependances", __LINE__, [&] {
        for (Entree& e : m_Rubriques) e.rubrique->InitLiensDependances();
        VerifieCycles();
    });
}

// A change is carried down the dependencies by nested calls: a cycle would carry it round without
// end, and a very long chain would exhaust the stack. Both are refused here, once all links exist.
void TCalculTVA::VerifieCycles() const
{
    QHash<const TItemRubrique*, int> indice;
    indice.reserve(Count());
    for (int i = 0; i < Count(); ++i) indice.insert(m_Rubriques[static_cast<size_t>(i)].rubrique.get(), i);
    auto cibles = [&](int i) {
        std::vector<int> c;
        for (const auto& d : Rubrique(i).Dependances())
            if (d->Rubrique) c.push_back(indice.value(d->Rubrique));
        return c;
    };

    // Blanc is not visited, EnCours is on the current path, Fini has all its targets explored.
    // Only meeting an EnCours rubric means a cycle; meeting a Fini one is just two paths that
    // join.
    enum Etat : char { Blanc, EnCours, Fini };
    std::vector<Etat> etat(static_cast<size_t>(Count()), Blanc);
    // The number of rubrics in the longest chain starting at each one, itself included; it is
    // final once the rubric is Fini.
    std::vector<int> profondeur(static_cast<size_t>(Count()), 1);
    struct Cadre
    {
        int noeud;
        std::vector<int> suivants;
        size_t prochain = 0;
    };
    for (int depart = 0; depart < Count(); ++depart) {
        if (etat[static_cast<size_t>(depart)] != Blanc) continue;
        std::vector<Cadre> pile;
        pile.push_back({ depart, cibles(depart) });
        etat[static_cast<size_t>(depart)] = EnCours;
        while (!pile.empty()) {
            Cadre& haut = pile.back();
            if (haut.prochain < haut.suivants.size()) {
                // The target is copied out and the cursor moved on before anything is pushed: a
                // push may reallocate the path and leave the reference to its top dangling, hence
                // also the jump back to the loop's start afterwards.
                const int s = haut.suivants[haut.prochain++];
                if (etat[static_cast<size_t>(s)] == EnCours) {
                    QStringList cycle;
                    // The path may lead into the cycle from outside, so the part before the
                    // repeated rubric is dropped. With the path A, B, C and C depending on B, the
                    // message shows B -> C -> B.
                    size_t k = 0;
                    while (pile[k].noeud != s) ++k;
                    for (; k < pile.size(); ++k) cycle << Rubrique(pile[k].noeud).LongId();
                    cycle << Rubrique(s).LongId();
                    throw Exception(QStringLiteral("TCalculTVA : les dépendances des rubriques forment un cycle : %1")
                                        .arg(cycle.join(QStringLiteral(" -> "))));
                }
                if (etat[static_cast<size_t>(s)] == Blanc) {
                    etat[static_cast<size_t>(s)] = EnCours;
                    pile.push_back({ s, cibles(s) });
                }
                continue;
            }
            const int n = haut.noeud;
            int p = 1;
            // All targets are Fini by now, so their depths are known. For A -> B -> C, C gets 1, B
            // gets 2 and A gets 3. A chain of 1000 rubrics passes, one of 1001 is refused.
            for (const int s : haut.suivants) p = std::max(p, profondeur[static_cast<size_t>(s)] + 1);
            profondeur[static_cast<size_t>(n)] = p;
            if (p > ProfondeurMaximale)
                throw Exception(QStringLiteral("TCalculTVA : la chaîne des dépendances qui part de %1 compte plus de %2 rubriques")
                                    .arg(Rubrique(n).LongId())
                                    .arg(ProfondeurMaximale));
            etat[static_cast<size_t>(n)] = Fini;
            pile.pop_back();
        }
    }
}

// Null when the identifier is unknown. The key must be case-folded exactly as CreateRubOnStartTag
// folds it on insertion. The rubric stays owned by the set.
TItemRubrique* TCalculTVA::GetRubriqueByIdLong(const QString& idLong) const
{
    return Operation(UniteCalcul, "TCalculTVA::GetRubriqueByIdLong", __LINE__, [&]() -> TItemRubrique* {
        const auto i = m_Index.constFind(idLong.toCaseFolded());
        return i == m_Index.cend() ? nullptr : m_Rubriques[static_cast<size_t>(*i)].rubrique.get();
    });
}

// The lookup for rubrics the code cannot do without: it throws instead of giving null, so callers
// use the reference untested.
TItemRubrique& TCalculTVA::RubriqueRequise(const QString& code) const
{
    TItemRubrique* r = GetRubriqueByIdLong(kCA3 + code);
    if (!r)
        throw Exception(QStringLiteral("La rubrique %1 est absente du fichier de définition des rubriques").arg(kCA3 + code));
    return *r;
}

// Reads the data file, then finishes the values according to what the file was. The filled flag is
// set last, after the reader has been destroyed, so rubrics that consult Rempli() see false
// throughout the filling.
void TCalculTVA::FillRubriques()
{
    Operation(UniteCalcul, "TCalculTVA::FillRubriques", __LINE__, [&] {
        {
            Lecteur XMLDonnee { "XMLDonnee" };
            TLecteurXML& lecteur = *XMLDonnee.lecteur;
            lecteur.SetOnDebut([this, &lecteur](const QString& nom, const TAttributs& a) { FillRubOnStartTag(lecteur, nom, a); });
            lecteur.SetFilename(m_FichierDonnees);
            IndexeLignes();
            m_ImprimeCourant.clear();
            m_RubriqueCourante = nullptr;
            lecteur.Execute();
            // FillRubOnStartTag raised the flag if the file was a stored result. Its values are
            // then kept as stored: rounding or rebuilding the period here could overwrite what was
            // saved.
            if (m_Rechargement) {
                m_Rechargement = false;
            } else {
                // Rounding comes after the last row, on the accumulated amounts, and only for
                // number rubrics that have lines of their own.
                for (Entree& e : m_Rubriques)
                    if (e.rubrique->Type() == 'N' && e.rubrique->GetLignesCount() >= 1) e.rubrique->Arrondir();
                FillRubriquesSpef();
            }
        }
        m_Rempli = true;
    });
}

// Looks only for the root element and swaps the reader's handler to suit it. Under any other name
// this handler stays in place and no rubric is filled from the elements.
void TCalculTVA::FillRubOnStartTag(TLecteurXML& lecteur, const QString& nom, const TAttributs& attributs)
{
    (void)attributs;
    Operation(UniteCalcul, "TCalculTVA::FillRubOnStartTag", __LINE__, [&] {
        if (nom == QLatin1String("DONNEESTVA")) {
            lecteur.ChangeOnDebut([this](const QString& n, const TAttributs& a) { FillRubDonneeOnStartTag(n, a); });
        } else if (nom == QLatin1String("RESULTATTVA")) {
            // Raised before the first stored value is set, since rubrics can read Rechargement()
            // while they take their values.
            m_Rechargement = true;
            lecteur.ChangeOnDebut([this](const QString& n, const TAttributs& a) { FillRubArchiveOnStartTag(n, a); });
        }
    });
}

void TCalculTVA::FillRubDonneeOnStartTag(const QString& nom, const TAttributs& attributs)
{
    Operation(UniteCalcul, "TCalculTVA::FillRubDonneeOnStartTag", __LINE__, [&] {
        if (nom == QLatin1String("LIGNE"))
            FillRubriquesFromLigneDonnee(attributs);
        else if (nom == QLatin1String("PARAMS") || nom == QLatin1String("TRESORERIE") || nom == QLatin1String("TIERS"))
            FillRubriquesEntete(nom, attributs);
    });
}

void TCalculTVA::FillRubriquesEntete(const QString& nom, const TAttributs& attributs)
{
    Operation(UniteCalcul, "TCalculTVA::FillRubriquesEntete", __LINE__, [&] {
        const auto rubrique = [this](const QString& code) -> TItemRubrique& { return RubriqueRequise(code); };
        if (nom == QLatin1String("PARAMS"))
            RemplitEntete(kParams, attributs, rubrique);
        else if (nom == QLatin1String("TRESORERIE"))
            RemplitEntete(kTresorerie, attributs, rubrique);
        else if (nom == QLatin1String("TIERS"))
            RemplitEntete(kTiers, attributs, rubrique);
    });
}

// Finds the lines a row can act on through the index, then hands them over rubric by rubric.
// Without an index, as when this is called before FillRubriques, each rubric is given the row and
// does its own matching.
void TCalculTVA::FillRubriquesFromLigneDonnee(const TAttributs& attributs)
{
    Operation(UniteCalcul, "TCalculTVA::FillRubriquesFromLigneDonnee", __LINE__, [&] {
        const TItemRubrique::LigneDonnee ligne(attributs);
        if (!m_IndexLignes) {
            for (Entree& e : m_Rubriques) e.rubrique->FillFromLigneDonnee(ligne);
            return;
        }
        // Offered to every rubric in order, as if each tried all its lines: only the lines whose
        // root the account begins with can match.
        std::vector<std::pair<int, int>> candidates;
        int racines = 0;
        const QString& compte = ligne.Compte();
        // For the account "445710" and the roots "44" and "4457", both slices are found and both
        // sets of lines become candidates. An empty root has length 0 and so matches any account.
        for (const qsizetype longueur : m_IndexLignes->longueurs) {
            if (longueur > compte.size()) break;
            const auto trouve = m_IndexLignes->parRacine.find(QStringView(compte).left(longueur));
            if (trouve == m_IndexLignes->parRacine.end()) continue;
            candidates.insert(candidates.end(), trouve->second.begin(), trouve->second.end());
            ++racines;
        }
        // The list of a single root is already in the set's order. Lists of several roots were
        // appended one after the other and must be merged, by rubric then by line; the grouping
        // below also relies on a rubric's lines being adjacent.
        if (racines > 1) std::sort(candidates.begin(), candidates.end());
        std::vector<int> lignes;
        for (size_t k = 0; k < candidates.size();) {
            const int rubrique = candidates[k].first;
            lignes.clear();
            while (k < candidates.size() && candidates[k].first == rubrique) lignes.push_back(candidates[k++].second);
            Rubrique(rubrique).FillFromLignesDeRacine(ligne, lignes);
        }
    });
}

// Writes the period twice, in words in AAPERIODEDECL and as a code in AAPERIODE. ControleCoherence
// in controletva.cpp rebuilds the words from the code, so the two layouts must change together.
void TCalculTVA::FillRubriquesSpef()
{
    Operation(UniteCalcul, "TCalculTVA::FillRubriquesSpef", __LINE__, [&] {
        const QString regime = RubriqueRequise(QStringLiteral("AAREGIME")).GetAsString();
        // The first character of the code, from the regime; any other regime leaves it out and the
        // code is then one character shorter.
        QString prefixe;
        if (regime == QLatin1String("EM") || regime == QLatin1String("ET"))
            prefixe = QStringLiteral("1");
        else if (regime == QLatin1String("RM") || regime == QLatin1String("RT"))
            prefixe = QStringLiteral("7");
        const QDate debut = JourDe(RubriqueRequise(QStringLiteral("AADATEDEBUT")).GetAsDate());
        const QDate fin = JourDe(RubriqueRequise(QStringLiteral("AADATEFIN")).GetAsDate());
        TItemRubrique& titre = RubriqueRequise(QStringLiteral("AAPERIODEDECL"));
        TItemRubrique& code = RubriqueRequise(QStringLiteral("AAPERIODE"));
        QString texteTitre;
        QString texteCode;
        // An end month later than the start month means a quarter; the same month means a monthly
        // return.
        if (fin.month() > debut.month()) {
            texteTitre = QStringLiteral("TRIMESTRE ") + GetShortMonthName(static_cast<std::uint16_t>(debut.month()), true)
                + QLatin1Char('-') + GetShortMonthName(static_cast<std::uint16_t>(fin.month()), true) + QLatin1Char(' ')
                + Annee(fin, 4);
            // The quarter, rounded up: month 6 gives 2 + 0 = 2, month 5 gives 1 + 1 = 2. With
            // regime ET and an end in June 2007 the code is "1" + "3" + "2" + "07" = "13207".
            const int trimestre = fin.month() / 3 + (fin.month() % 3 ? 1 : 0);
            texteCode = prefixe + QLatin1Char('3') + QString::number(trimestre) + Annee(fin, 2);
        } else {
            texteTitre = GetLongMonthName(static_cast<std::uint16_t>(fin.month()), true) + QLatin1Char(' ') + Annee(fin, 4);
            // June 2007 with regime EM gives "1" + "06" + "07" = "10607". The month's first digit
            // is 0 or 1, so it cannot be taken for the 3 that marks a quarter.
            texteCode = prefixe + QStringLiteral("%1").arg(fin.month(), 2, 10, QLatin1Char('0')) + Annee(fin, 2);
        }
        titre.SetValeur(TValeur::Texte(texteTitre));
        code.SetValeur(TValeur::Texte(texteCode));
    });
}

// Reads back the elements EcritResultat writes. A stored rubric that the definitions no longer
// hold is skipped rather than refused, so the rest of the return still loads.
void TCalculTVA::FillRubArchiveOnStartTag(const QString& nom, const TAttributs& attributs)
{
    Operation(UniteCalcul, "TCalculTVA::FillRubArchiveOnStartTag", __LINE__, [&] {
        if (nom != QLatin1String("RUBRIQUE")) return;
        TItemRubrique* r = GetRubriqueByIdLong(attributs.Valeur(QStringLiteral("CODEIMPRIME"))
            + attributs.Valeur(QStringLiteral("CODERUBRIQUE")));
        if (!r) return;
        r->SetAsXML(attributs.Valeur(QStringLiteral("VALEUR")));
        if (attributs.Valeur(QStringLiteral("FORCE")) != QLatin1String("0")) r->SetForce();
    });
}

// Each rubric's OnChange leads here; the set passes the change on to its owner, or drops it when
// no callback is connected.
void TCalculTVA::DoOnRubriqueChange(TItemRubrique& rubrique)
{
    Operation(UniteCalcul, "TCalculTVA::DoOnRubriqueChange", __LINE__, [&] {
        if (OnRubriqueChange) OnRubriqueChange(rubrique);
    });
}

// Produces the result in pieces, with no line break between them, through a callback so that both
// users share one layout. No quotes are written around the values here, so NormalizeXMLValue has
// to supply them.
void TCalculTVA::EcritResultat(const std::function<void(const QString&)>& ecrit) const
{
    ecrit(QLatin1String(kDeclaration));
    ecrit(QStringLiteral("<RESULTATTVA>"));
    for (const Entree& e : m_Rubriques) {
        const TItemRubrique& r = *e.rubrique;
        ecrit(QStringLiteral("<RUBRIQUE CODEIMPRIME=") + NormalizeXMLValue(r.CodeImprime())
            + QStringLiteral(" CODERUBRIQUE=") + NormalizeXMLValue(r.CodeRubrique())
            + QStringLiteral(" VALEUR=") + NormalizeXMLValue(r.GetAsXML())
            + QStringLiteral(" FORCE=") + NormalizeXMLValue(r.Force() ? QStringLiteral("1") : QStringLiteral("0"))
            + QStringLiteral(" />"));
    }
    ecrit(QStringLiteral("</RESULTATTVA>"));
}

qsizetype TCalculTVA::TailleTexteResultat() const
{
    // About 90 characters a rubric: one allocation for the whole text, most times.
    return 128 + 100 * qsizetype(m_Rubriques.size());
}

QByteArray TCalculTVA::TexteResultat() const
{
    QString texte;
    texte.reserve(TailleTexteResultat());
    EcritResultat([&](const QString& morceau) { texte += morceau; });
    return codepage::toCp1252(texte);
}

bool TCalculTVA::Archive()
{
    return Operation(UniteCalcul, "TCalculTVA::Archive", __LINE__, [&] {
        const QFileInfo cible(m_FichierResultat);
        // exists() follows a link and is false when its target is gone; isSymLink() brings such a
        // link under the same tests.
        if (cible.exists() || cible.isSymLink()) {
            // A result file that cannot be replaced (read-only, a folder, or in a folder that
            // cannot be written) leaves everything as it is.
            const QFileInfo dossier(cible.absolutePath());
            // The permission bits are looked at besides isWritable(), because a privileged account
            // can be told it may write a file whose write bits are all off. The folder counts too,
            // since the rename takes place in it.
            const bool lectureSeule = !(cible.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
            if (cible.isDir() || lectureSeule || !cible.isWritable() || !dossier.isWritable()) return false;
        }
        // Written beside the target and renamed over it only once whole.
        QSaveFile aStream(m_FichierResultat);
        // With the fallback on, Qt would write straight into the target when it cannot create the
        // temporary file, and a failed write would then destroy the previous result.
        aStream.setDirectWriteFallback(false);
        if (!aStream.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Impossible de créer le fichier '%1' : %2").arg(m_FichierResultat, aStream.errorString()));
        // Built whole, then written at once: one conversion and one write instead of one a rubric.
        QString texte;
        texte.reserve(TailleTexteResultat());
        EcritResultat([&](const QString& morceau) { texte += morceau; });
        WriteInFileStream(aStream, texte);
        // The stream holds what it was given in a buffer: a disk that fills up shows only when it
        // is emptied, and the file must not replace the previous one then.
        if (!aStream.flush() || aStream.error() != QFileDevice::NoError)
            throw Exception(QStringLiteral("Impossible d'écrire le fichier '%1' : %2").arg(m_FichierResultat, aStream.errorString()));
        // Only commit renames the temporary file over the target. Leaving by an exception before
        // this point discards it and keeps the previous result.
        if (!aStream.commit())
            throw Exception(QStringLiteral("Impossible d'écrire le fichier '%1' : %2").arg(m_FichierResultat, aStream.errorString()));
        return true;
    });
}

} // namespace vatreturn
