#include "core/devises.h"

#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"

namespace core {

namespace {

    const QString kTable = QStringLiteral("DeviseE");

    // The table given, or one opened here and closed when the scope ends.
    class TableDevises
    {
    public:
        explicit TableDevises(dao::Recordset* donnee)
        {
            if (donnee && !donnee->isNothing()) {
                m_rs = *donnee;
            } else {
                m_rs = OuvreRecordsetTable(base().DbDossier, kTable, dao::dbOpenTable);
                m_rs.setLockEdits(false);
                m_propre = true;
            }
            m_rs.setIndex(QStringLiteral("Code"));
        }
        ~TableDevises()
        {
            if (m_propre) FermeRecordset(m_rs);
        }
        TableDevises(const TableDevises&) = delete;
        TableDevises& operator=(const TableDevises&) = delete;
        dao::Recordset& rs() { return m_rs; }
        bool cherche(const QString& code) { return ChercheCle(m_rs, QStringLiteral("="), { code }); }

    private:
        dao::Recordset m_rs;
        bool m_propre = false;
    };

    vb::DateVB dateOuAujourdhui(const vb::Variant& date)
    {
        if (date.isEmpty() || date.isNull()) return vb::Date();
        return vb::CDate(DateSiecle(date));
    }

    vb::Currency enFixe(double montant, int decimales)
    {
        if (decimales < 0) decimales = dossier().NbDecimalesDossier;
        return vb::Currency::fromDouble(Arrondi(montant, decimales));
    }

    bool estFrancOuEuro(const QString& devise) { return devise == CodeFranc || devise == CodeEuro; }

    // Units of the currency for one euro, at the date.
    double parEuro(const QString& devise, vb::DateVB date)
    {
        if (devise == CodeEuro) return 1;
        if (devise == CodeFranc && base().DbDossier.isNothing()) return kFrancsParEuro;
        TableDevises table(nullptr);
        if (!table.cherche(devise)) {
            if (devise == CodeFranc) return kFrancsParEuro;
            vb::leveErreur(3021, QStringLiteral("La devise « %1 » n'existe pas.").arg(devise));
        }
        const dao::Recordset& rs = table.rs();
        double valeur = vb::CDbl(ValeurChamp(rs, QStringLiteral("valeuro")));
        const vb::Variant entree = ValeurChamp(rs, QStringLiteral("DateIn"));
        const bool zoneEuro = vb::CBool(ValeurChamp(rs, QStringLiteral("DeviseIn")));
        if (!estFrancOuEuro(devise) && !(zoneEuro && !entree.isEmpty() && date >= vb::CDate(entree))) {
            const vb::Variant datee = ValeurRequete(QStringLiteral("SELECT TOP 1 valeuro FROM DeviseL WHERE Code = ")
                + jetsql::sqlTexte(devise) + QStringLiteral(" AND [Date] <= ") + jetsql::sqlDate(date)
                + QStringLiteral(" ORDER BY [Date] DESC"));
            if (!datee.isNull()) valeur = vb::CDbl(datee);
        }
        if (valeur == 0) vb::leveErreur(vb::ErrDivisionParZero, QStringLiteral("Le taux de la devise « %1 » est nul.").arg(devise));
        return valeur;
    }

} // namespace

double TauxEuro()
{
    return kFrancsParEuro;
}

double TauxEuroTable(dao::Recordset* table)
{
    bool manque = false;
    {
        TableDevises t(table);
        manque = !t.cherche(CodeFranc);
    }
    if (manque) CreeDevisesEuroFranc(kFrancsParEuro, table);
    return kFrancsParEuro;
}

void CreeDevisesEuroFranc(double francsPourUnEuro, dao::Recordset* table)
{
    TableDevises t(table);
    dao::Recordset& rs = t.rs();
    const vb::DateVB entree = vb::CDate(DateSiecle(QStringLiteral("01/01/99")));
    auto nouvelle = [&](const QString& code, const QString& nom, const QString& symbole) {
        rs.AddNew();
        rs(QStringLiteral("Code")).setValue(code);
        rs(QStringLiteral("Nom")).setValue(nom);
        rs(QStringLiteral("Symbole")).setValue(symbole);
        rs(QStringLiteral("DeviseIn")).setValue(true);
        rs(QStringLiteral("DateIn")).setValue(entree);
        rs(QStringLiteral("Note")).setValue(QString());
        rs(QStringLiteral("DateDerModif")).setValue(vb::Now());
    };
    if (!t.cherche(CodeEuro)) {
        nouvelle(CodeEuro, QStringLiteral("Euro"), QStringLiteral("EUR"));
        rs(QStringLiteral("valeuro")).setValue(1.0);
        if (MajEnregistrement(rs) != StatutOk) return;
    }
    if (t.cherche(CodeFranc)) {
        rs.Edit();
    } else {
        nouvelle(CodeFranc, QStringLiteral("Franc"), QStringLiteral("FF"));
    }
    rs(QStringLiteral("valeuro")).setValue(francsPourUnEuro);
    MajEnregistrement(rs);
}

vb::DateVB DateButoirDevise()
{
    const QString texte = LitIni(QStringLiteral("Devise"), QStringLiteral("DateButoir")).trimmed();
    const vb::Variant date = DateSiecle(texte.isEmpty() ? QStringLiteral("31/12/98") : texte);
    if (date.isEmpty()) return vb::CDate(DateSiecle(QStringLiteral("31/12/98")));
    return vb::CDate(date);
}

bool SortieEnEuro()
{
    const QString v = LitIni(QStringLiteral("Devise"), QStringLiteral("OutEnEuro")).trimmed().toUpper();
    return v != QLatin1String("N") && v != QLatin1String("NON");
}

double TauxDevise(const QString& devise, const vb::Variant& date, FormeTaux forme)
{
    const double valeur = parEuro(devise, dateOuAujourdhui(date));
    return forme == FormeTaux::ParEuro ? valeur : kFrancsParEuro / valeur;
}

TauxConversionDevise TauxConversion(const QString& source, const QString& cible, const vb::Variant& date)
{
    if (source == cible) return { 1, false };
    const vb::DateVB jour = dateOuAujourdhui(date);
    if (estFrancOuEuro(source) && estFrancOuEuro(cible))
        return { parEuro(CodeFranc, jour), source == CodeFranc };
    if (jour <= DateButoirDevise()) {
        // Through the franc: francs for one unit of each side.
        auto francs = [&](const QString& d) {
            if (d == CodeFranc) return 1.0;
            return kFrancsParEuro / parEuro(d, jour);
        };
        if (source == CodeFranc) return { francs(cible), true };
        return { francs(source) / francs(cible), false };
    }
    // Through the euro: units of each side for one euro.
    if (cible == CodeEuro) return { parEuro(source, jour), true };
    if (source == CodeFranc) return { (1 / kFrancsParEuro) * parEuro(cible, jour), false };
    return { parEuro(cible, jour) / parEuro(source, jour), false };
}

vb::Currency ConvertitMontantDevise(
    double montant, const vb::Variant& date, const QString& source, const QString& cible, int decimales)
{
    if (montant == 0) return vb::Currency::fromDouble(0);
    const TauxConversionDevise t = TauxConversion(source, cible, date);
    if (t.inverse && t.taux == 0) vb::leveErreur(vb::ErrDivisionParZero);
    return enFixe(t.inverse ? montant / t.taux : montant * t.taux, decimales);
}

vb::Currency ConvertitMontant(
    double montant, const vb::Variant& date, const QString& source, const QString& cible, int decimales)
{
    if (montant == 0) return vb::Currency::fromDouble(0);
    if (source == cible) return enFixe(montant, decimales);
    if (!estFrancOuEuro(source) || !estFrancOuEuro(cible))
        return ConvertitMontantDevise(montant, date, source, cible, decimales);
    return enFixe(source == CodeFranc ? montant / kFrancsParEuro : montant * kFrancsParEuro, decimales);
}

double ValeurEnFrancs(const QString& devise, const vb::Variant& date)
{
    if (devise == CodeFranc) return 1;
    if (devise == CodeEuro) return TauxEuro();
    return TauxDevise(devise, date, FormeTaux::Franc);
}

QString LibelleDevise(const QString& devise)
{
    TableDevises table(nullptr);
    if (!table.cherche(devise)) return {};
    const QString symbole = vb::CStr(ValeurChamp(table.rs(), QStringLiteral("Symbole"))).trimmed();
    return symbole.isEmpty() ? vb::CStr(ValeurChamp(table.rs(), QStringLiteral("Nom"))) : symbole;
}

ReglageSaisieDevise ReglageDevise(bool modeFiltre)
{
    const DossierOuvert& d = dossier();
    ReglageSaisieDevise r;
    if (d.MultiDevise) {
        r.typeChamp = 0;
        if (modeFiltre) {
            r.format = QStringLiteral("255;R");
        } else {
            r.param = QStringLiteral("A4@CODE Car=M RCH");
            r.valeur = d.MonnaieDossier;
        }
        r.libelle = QStringLiteral("Devise:");
        return r;
    }
    r.typeChamp = 3;
    r.format = d.MonnaieDossier == CodeFranc ? QStringLiteral("&Franc;&Euro;#F") : QStringLiteral("&Euro;&Franc;#F");
    if (modeFiltre) {
        r.format.prepend(QStringLiteral("&Tout;"));
        r.valeur = QStringLiteral("T");
        r.largeur = 720;
    } else {
        r.valeur = d.MonnaieDossier;
    }
    r.libelle = QStringLiteral("Monnaie:");
    return r;
}

namespace {

    const QString kImageEuro = QStringLiteral("MONNAIE_EURO");
    const QString kImageFranc = QStringLiteral("MONNAIE_FRANC");
    const QString kImageDevise = QStringLiteral("MONNAIE_DEVISE");

    bool troisEtats(const QString& devise) { return dossier().MultiDevise && !estFrancOuEuro(devise); }

    QString deviseOuDossier(const QString& devise) { return devise.isEmpty() ? dossier().MonnaieDossier : devise; }

} // namespace

EtapeConvertisseur MenuConvertisseur(int etat, const QString& devise)
{
    const QString d = deviseOuDossier(devise);
    const EtapeConvertisseur versEuro { QStringLiteral("Convertir en Euro"), kImageEuro, QString() };
    const EtapeConvertisseur versFranc { QStringLiteral("Convertir en Franc"), kImageFranc, QString() };
    if (!troisEtats(d)) {
        if ((d == CodeEuro && etat == 1) || (d == CodeFranc && etat == 0)) {
            EtapeConvertisseur e = versEuro;
            e.imageMonnaie = kImageFranc;
            return e;
        }
        EtapeConvertisseur e = versFranc;
        e.imageMonnaie = kImageEuro;
        return e;
    }
    switch (etat) {
    case 0:
        return { versEuro.offre, kImageEuro, kImageDevise };
    case 1:
        return { versFranc.offre, kImageFranc, kImageEuro };
    default:
        return { QStringLiteral("Convertir en Devise"), kImageDevise, kImageFranc };
    }
}

PressionConvertisseur PanneauConvertisseur(int etat, const QString& devise)
{
    const QString d = deviseOuDossier(devise);
    const vb::Variant aujourdhui = vb::Date();
    if (troisEtats(d)) {
        if (etat == 0) return { 1, TauxConversion(d, CodeEuro, aujourdhui) };
        if (etat == 1) return { 2, TauxConversion(d, CodeFranc, aujourdhui) };
        return { 0, { 0, false } };
    }
    if (etat == 0) return { 1, TauxConversion(d, d == CodeEuro ? CodeFranc : CodeEuro, aujourdhui) };
    return { 0, { 0, false } };
}

} // namespace core
