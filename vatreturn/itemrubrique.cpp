/*
 * Holds one rubric's typed value (number, date or text) and passes each change on to the rubrics
 * that depend on it. Rules loaded by AddLigne select accounting lines, whose amounts go through
 * Ajouter into SetValeur; that stores the value, notifies OnChange and sends the difference to the
 * dependants. InitLiensDependances has to run once the target rubrics exist and before values are
 * filled in, or their totals miss those differences. A POSITIF rubric keeps its negative number in
 * store but reads as zero.
 */
#include "vatreturn/itemrubrique.h"

#include "vatreturn/calcultva.h"
#include "vatreturn/lecteurxml.h"
#include "vatreturn/rapport.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace vatreturn {

using rapport::Operation;
using rapport::UniteCalcul;

namespace {

    const QString kPositif = QStringLiteral("POSITIF");

    // A sign attribute: "-1" exactly means minus one, anything else plus one.
    int Signe(const QString& texte)
    {
        return texte == QLatin1String("-1") ? -1 : 1;
    }

    // Blanks and control characters off both ends, as the framework's Trim.
    QString Rogne(const QString& texte)
    {
        qsizetype debut = 0;
        qsizetype fin = texte.size();
        while (debut < fin && texte[debut].unicode() <= u' ') ++debut;
        while (fin > debut && texte[fin - 1].unicode() <= u' ') --fin;
        return texte.mid(debut, fin - debut);
    }

    // Numbers and dates give their raw number. Text is trimmed and may use a decimal comma: " 12,5
    // " gives 12.5, while empty or non-numeric text throws.
    double NombreDe(const TValeur& v)
    {
        if (v.genre != TValeur::Genre::Texte) return v.nombre;
        bool ok = false;
        const double x = QLocale::c().toDouble(Rogne(v.texte).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        if (!ok) throw Exception(QStringLiteral("Impossible de convertir le texte '%1' en nombre").arg(v.texte));
        return x;
    }

    QString DateAffichee(TDateTime date)
    {
        return JourDe(date).toString(QStringLiteral("dd/MM/yyyy"));
    }

} // namespace

// Text equals only identical text. A number and a date compare by their number alone, so Date(0)
// equals Nombre(0).
bool TValeur::operator==(const TValeur& autre) const
{
    if (genre == Genre::Texte || autre.genre == Genre::Texte) return genre == autre.genre && texte == autre.texte;
    return nombre == autre.nombre;
}

TItemRubrique::LigneDonnee::LigneDonnee(const TAttributs& attributs)
    : m_compte(attributs.Valeur(QStringLiteral("COMPTE")))
    , m_typeTaux(attributs.Valeur(QStringLiteral("TYPETAUX")))
    , m_categorie(attributs.Valeur(QStringLiteral("CATEGORIEAV")))
    , m_montantTexte(attributs.Valeur(QStringLiteral("MONTANT")))
{
}

double TItemRubrique::LigneDonnee::Montant() const
{
    // The amount is converted on first use and kept, since one data line is tested against many
    // rules. The flag is set last, so a conversion that throws is tried again on the next call.
    if (!m_lu) {
        m_montant = XMLISONombreToDouble(m_montantTexte);
        m_lu = true;
    }
    return m_montant;
}

TItemRubrique::TItemRubrique(TCalculTVA& calcul, const TAttributs& attributs)
    : m_Calcul(&calcul)
    , m_CodeImprime(calcul.ImprimeCourant())
{
    Operation(UniteCalcul, "TItemRubrique::TItemRubrique", __LINE__, [&] {
        m_CodeRubrique = attributs.Valeur(QStringLiteral("CODE"));
        const QString type = Rogne(attributs.Valeur(QStringLiteral("TYPE")));
        // Only the first letter counts, and its case matters: "DATE" is a date, while a missing or
        // unknown type is a number.
        const QChar premier = type.isEmpty() ? QLatin1Char('N') : type.front();
        if (premier == u'D') {
            m_Type = 'D';
            m_Valeur = TValeur::Date(0);
            m_Longueur = 10;
        } else if (premier == u'T') {
            m_Type = 'T';
            m_Valeur = TValeur::Texte({});
            m_Longueur = 40;
        } else {
            m_Type = 'N';
            m_Valeur = TValeur::Nombre(0);
            m_Longueur = 9;
        }
        m_Condition = attributs.Valeur(QStringLiteral("CONDITION"));
        const QString longueur = attributs.Valeur(QStringLiteral("LONGUEUR"));
        // The attribute replaces the type's default length; when it is empty the default stays.
        if (!longueur.isEmpty()) m_Longueur = StrToInt(longueur);
    });
}

TItemRubrique::~TItemRubrique()
{
    for (auto& ligne : m_Lignes)
        rapport::Nettoyage(UniteCalcul, "m_Lignes->Items[i]", __LINE__, [&] { ligne.reset(); });
    rapport::Nettoyage(UniteCalcul, "m_Lignes", __LINE__, [&] { m_Lignes.clear(); });
    for (auto& dependance : m_Dependances)
        rapport::Nettoyage(UniteCalcul, "m_Dependances->Items[i]", __LINE__, [&] { dependance.reset(); });
    rapport::Nettoyage(UniteCalcul, "m_Dependances", __LINE__, [&] { m_Dependances.clear(); });
}

void TItemRubrique::AddLigne(const TAttributs& attributs)
{
    Operation(UniteCalcul, "TItemRubrique::AddLigne", __LINE__, [&] {
        auto ligne = std::make_unique<TLigneRubrique>();
        ligne->Compte = attributs.Valeur(QStringLiteral("COMPTE"));
        ligne->TypeTaux = attributs.Valeur(QStringLiteral("TYPETAUX"));
        ligne->CategorieAV = attributs.Valeur(QStringLiteral("CATEGORIEAV"));
        ligne->TypeCumul = Signe(attributs.Valeur(QStringLiteral("TYPECUMUL")));
        ligne->Sens = Signe(attributs.Valeur(QStringLiteral("SENS")));
        m_Lignes.push_back(std::move(ligne));
    });
}

void TItemRubrique::AddDependance(const TAttributs& attributs)
{
    Operation(UniteCalcul, "TItemRubrique::AddDependance", __LINE__, [&] {
        auto dependance = std::make_unique<TDependance>();
        dependance->CodeImprime = attributs.Valeur(QStringLiteral("CODEIMPRIME"));
        dependance->CodeRubrique = attributs.Valeur(QStringLiteral("CODERUBRIQUE"));
        dependance->Sens = Signe(attributs.Valeur(QStringLiteral("SENS")));
        m_Dependances.push_back(std::move(dependance));
    });
}

void TItemRubrique::InitLiensDependances()
{
    Operation(UniteCalcul, "TItemRubrique::InitLiensDependances", __LINE__, [&] {
        // Linking is a separate pass because a dependance may name a rubric created later.
        // SetValeur skips a link left null.
        for (auto& d : m_Dependances) d->Rubrique = m_Calcul->GetRubriqueByIdLong(d->CodeImprime + d->CodeRubrique);
    });
}

bool TItemRubrique::EstPositif() const
{
    return m_Condition == kPositif;
}

// The number without the POSITIF floor. Ajouter and Arrondir start from it so a negative running
// total is not lost: -30 plus 50 gives 20, where the floored value would give 50.
double TItemRubrique::NombreStocke() const
{
    return NombreDe(m_Valeur);
}

TDateTime TItemRubrique::DateStockee() const
{
    if (m_Valeur.genre == TValeur::Genre::Texte) return XMLISODateToDateTime(m_Valeur.texte);
    return m_Valeur.nombre;
}

void TItemRubrique::SetValeur(const TValeur& valeur)
{
    Operation(UniteCalcul, "TItemRubrique::SetValeur", __LINE__, [&] {
        // An equal value stops here, with no notification and nothing sent on, so a handler that
        // writes the same value back does not loop.
        if (valeur == m_Valeur) return;
        // Read through GetAsDouble, so the difference is the one other rubrics can see. A POSITIF
        // rubric going from -30 to 50 sends 50, not 80.
        const double ancien = GetAsDouble();
        if (m_Type == 'N')
            m_Valeur = TValeur::Nombre(CleanDouble(NombreDe(valeur)));
        else
            m_Valeur = valeur;
        // During a reload the value is only stored: m_Force, OnChange and the dependants are left
        // alone.
        if (m_Calcul->Rechargement()) return;
        DoOnChange();
        if (m_Type != 'N' || m_Dependances.empty()) return;
        const double delta = GetAsDouble() - ancien;
        if (delta == 0) return;
        // Ajouter calls SetValeur on the dependant, so a change runs down the whole chain before
        // this returns; the links must not form a loop. With Sens -1, a rise of 50 lowers the
        // dependant by 50.
        for (const auto& d : m_Dependances)
            if (d->Rubrique) d->Rubrique->Ajouter(d->Sens * delta);
    });
}

double TItemRubrique::GetAsDouble() const
{
    return Operation(UniteCalcul, "TItemRubrique::GetAsDouble", __LINE__, [&] {
        if (m_Type != 'N') return 0.0;
        double x = NombreStocke();
        if (x < 0 && EstPositif()) x = 0;
        return CleanDouble(x);
    });
}

TDateTime TItemRubrique::GetAsDate() const
{
    return Operation(UniteCalcul, "TItemRubrique::GetAsDate", __LINE__, [&] { return DateStockee(); });
}

QString TItemRubrique::GetAsString() const
{
    return Operation(UniteCalcul, "TItemRubrique::GetAsString", __LINE__, [&] {
        switch (m_Type) {
        case 'D':
            return DateAffichee(DateStockee());
        case 'N':
            return DoubleToXMLISONombre(GetAsDouble());
        default:
            // A text rubric stores whatever kind SetValeur was given, so its content is formatted
            // by the value's kind, not the rubric's type.
            switch (m_Valeur.genre) {
            case TValeur::Genre::Texte: return m_Valeur.texte;
            case TValeur::Genre::Nombre: return DoubleToXMLISONombre(m_Valeur.nombre);
            case TValeur::Genre::Date: return DateAffichee(m_Valeur.nombre);
            }
            return QString();
        }
    });
}

QString TItemRubrique::GetAsXML() const
{
    return Operation(UniteCalcul, "TItemRubrique::GetAsXML", __LINE__, [&] {
        if (m_Type == 'D') return DateTimeToXMLISODate(DateStockee());
        return GetAsString();
    });
}

void TItemRubrique::SetAsXML(const QString& texte)
{
    Operation(UniteCalcul, "TItemRubrique::SetAsXML", __LINE__, [&] {
        switch (m_Type) {
        case 'D': SetValeur(TValeur::Date(XMLISODateToDateTime(texte))); break;
        case 'N': SetValeur(TValeur::Nombre(XMLISONombreToDouble(texte))); break;
        default: SetValeur(TValeur::Texte(texte)); break;
        }
    });
}

void TItemRubrique::FillFromLigneDonnee(const TAttributs& attributs)
{
    FillFromLigneDonnee(LigneDonnee(attributs));
}

void TItemRubrique::FillFromLigneDonnee(const LigneDonnee& donnee)
{
    if (m_Lignes.empty()) return;
    Operation(UniteCalcul, "TItemRubrique::FillFromLigneDonnee", __LINE__, [&] {
        for (const auto& ligne : m_Lignes) AjouteSiCorrespond(*ligne, donnee);
    });
}

void TItemRubrique::FillFromLignesDeRacine(const LigneDonnee& donnee, const std::vector<int>& lignes)
{
    Operation(UniteCalcul, "TItemRubrique::FillFromLigneDonnee", __LINE__, [&] {
        // The indexes point into m_Lignes and are not checked, so the caller's list must match the
        // order of the AddLigne calls.
        for (const int i : lignes) AjouteSiCorrespond(*m_Lignes[static_cast<size_t>(i)], donnee);
    });
}

void TItemRubrique::AjouteSiCorrespond(const TLigneRubrique& ligne, const LigneDonnee& donnee)
{
    // Every test is made, each an exact comparison.
    bool correspond = ligne.CategorieAV == QLatin1String("9") || ligne.CategorieAV == donnee.CategorieAV();
    // Compte is a prefix: a rule for 44 takes account 4457. In the other two tests "9" in the rule
    // accepts any value.
    correspond = donnee.Compte().startsWith(ligne.Compte) && correspond;
    correspond = (ligne.TypeTaux == QLatin1String("9") || ligne.TypeTaux == donnee.TypeTaux()) && correspond;
    // Leaving here keeps the amount of an unmatched line from being converted at all.
    if (!correspond || m_Type != 'N') return;
    const double m = donnee.Montant();
    // Sens picks the sign of the amounts taken, and TypeCumul says whether their size is added or
    // subtracted. With Sens -1 and TypeCumul 1, an amount of -200 adds 200 and an amount of 200 is
    // ignored.
    if (m != 0 && ligne.Sens * m > 0) Ajouter(ligne.TypeCumul == -1 ? -std::fabs(m) : std::fabs(m));
}

void TItemRubrique::Ajouter(double montant)
{
    Operation(UniteCalcul, "TItemRubrique::Ajouter", __LINE__, [&] {
        if (m_Type == 'N') SetValeur(TValeur::Nombre(NombreStocke() + montant));
    });
}

void TItemRubrique::Arrondir()
{
    Operation(UniteCalcul, "TItemRubrique::Arrondir", __LINE__, [&] {
        // Rounding goes through SetValeur, so dependants receive the difference too: if 10.6
        // becomes 11, they move by 0.4 times their Sens. They may need rounding after this rubric.
        if (m_Type == 'N') SetValeur(TValeur::Nombre(Round(NombreStocke())));
    });
}

void TItemRubrique::DoOnChange()
{
    Operation(UniteCalcul, "TItemRubrique::DoOnChange", __LINE__, [&] {
        // Changes made before the set is filled do not mark the rubric as forced. Afterwards a
        // change received from another rubric marks it just as a typed one does.
        if (m_Calcul->Rempli()) m_Force = true;
        if (OnChange) OnChange(*this);
    });
}

} // namespace vatreturn
