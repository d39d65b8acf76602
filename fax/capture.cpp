/*
 * Records the fax about to be made in etatFax() and lends the fax windows a few database and file
 * helpers. A caller records a fax with FixeParamFax or FixeParamFaxDuTravail, and ReprendParamFax
 * copies that record into a print job. PrepareImprimanteFax and FinFax bracket the printing: the
 * first swaps the print engine's current printer, the second puts it back, and etatFax() holds the
 * saved one in between. During a mailing, hooks from crochetsMailingFax() are called along the way
 * when they are set.
 */
#include "fax/capture.h"
#include "core/servicesecran.h"

#include "core/etat.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "fax/fax.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/profil.h"
#include "print/etat.h"
#include "print/fax.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "session/listes.h"

#include <QDir>

namespace fax {

namespace {
    const QString NomImprimanteFax = QStringLiteral("Fax");
    const QString PiloteImprimanteFax = QStringLiteral("Vurezo Fax");
    const QString CleMarges = QStringLiteral("Marges QOR");
    constexpr int TailleMarges = 80;
    constexpr double MargeFaxMinimale = 2;
} // namespace

// Each call starts from a blank record, so a fax without idTiers does not inherit the third party
// of the one before. The reset comes before the arguments are read, so they must not refer to the
// strings of etatFax().Param itself.
void FixeParamFax(const QString& numero, const QString& date, const QString& heure, const QString& nom,
    const QString& titre, const std::optional<QString>& idTiers)
{
    ParamEnvoiFax& p = etatFax().Param;
    p = {};
    p.NumFax = print::ChiffresFax(numero);
    if (!date.trimmed().isEmpty()) {
        const vb::Variant d = core::DateSiecle(vb::Variant(date.trimmed()));
        p.DateHeureEnv = vb::IsEmpty(d) ? date.trimmed() : vb::CStr(d);
    }
    if (!heure.trimmed().isEmpty()) p.DateHeureEnv += QLatin1Char(' ') + heure.trimmed();
    if (idTiers) p.IdTiers = *idTiers;
    p.NomTiers = nom;
    p.TitreFax = titre;
    const auto& signale = crochetsMailingFax().signale;
    if (etatFax().MailingEnCours && signale) signale(p.NumFax.trimmed(), nom.trimmed());
}

void ReprendParamFax(print::TravailImpression& t)
{
    const ParamEnvoiFax& p = etatFax().Param;
    t.NumeroFax = p.NumFax;
    t.NomTiers = p.NomTiers;
    t.Titre = p.TitreFax;
    t.IdTiers = p.IdTiers;
    t.DateEnvoi = p.DateHeureEnv;
    // DateEnvoi already holds the hour; a value left here would be appended again if the job went
    // through FixeParamFaxDuTravail a second time.
    t.HeureEnvoi.clear();
}

void FixeParamFaxDuTravail(print::TravailImpression& t)
{
    FixeParamFax(t.NumeroFax, t.DateEnvoi, t.HeureEnvoi, t.NomTiers, t.Titre,
        t.IdTiers.isEmpty() ? std::nullopt : std::optional<QString>(t.IdTiers));
    ReprendParamFax(t);
}

bool PrepareImprimanteFax()
{
    EtatFax& e = etatFax();
    print::Etat& moteur = print::etat();
    if (e.ModeFax != print::FaxImages) {
        moteur.Courante = {};
        return e.ModeFax == print::FaxWindows;
    }
    // The printer "Fax" is the engine's fax device, whose pictures go to the data folder's "FIC\".
    const QString dossier = win::cheminLinux(core::programme().RepDonnees + print::DossierFax);
    if (!QDir().mkpath(dossier) || !QFileInfo(dossier).isWritable()) return false;
    // Only the first call saves the printer: a second one before FinFax would find "Fax" as the
    // current printer and save that over the real one.
    if (!e.ImprimanteFaxPreparee) e.ImprimanteFaxSauvee = moteur.Courante;
    e.ImprimanteFaxPreparee = true;
    const QString port = e.PortFax.isEmpty() ? QStringLiteral("0") : e.PortFax;
    moteur.Courante = { NomImprimanteFax, PiloteImprimanteFax, port };
    // The port loses its last character here: "2:" gives the section "Fax,2".
    const QString section = NomImprimanteFax + QLatin1Char(',') + port.chopped(1);
    QString marges;
    const int n = win::GetProfileString(section, CleMarges, QString(), marges, TailleMarges);
    // Val gives 0 for a missing entry, so nothing or "1.5" becomes "2", while "3" is left alone.
    if (vb::Val(marges.left(n)) <= MargeFaxMinimale) win::WriteProfileString(section, CleMarges, QStringLiteral("2"));
    const auto& ouvre = crochetsMailingFax().ouvre;
    if (e.MailingEnCours && ouvre) ouvre();
    return true;
}

// The printer comes back only if one was saved and ModeFax is still the image mode, so the mode
// must not change between the two calls. Lowering the flag lets the next preparation save afresh.
void FinFax()
{
    EtatFax& e = etatFax();
    const auto& ferme = crochetsMailingFax().ferme;
    if (e.MailingEnCours && ferme) ferme();
    if (e.ModeFax != print::FaxImages || !e.ImprimanteFaxPreparee) return;
    print::etat().Courante = e.ImprimanteFaxSauvee;
    e.ImprimanteFaxSauvee = {};
    e.ImprimanteFaxPreparee = false;
}

std::optional<QString> FichierTemporaireFax(const QString& dossier)
{
    const QString rep = dossier.isEmpty() ? core::programme().RepDonnees : dossier;
    if (!QDir().mkpath(win::cheminLinux(rep))) return std::nullopt;
    const QString nom = win::GetTempFileName(rep, QStringLiteral("fax"));
    if (nom.isEmpty()) return std::nullopt;
    // The file already exists at this point, and removing it is up to the caller, as EnvoieFax
    // does.
    return nom;
}

bool TableVide(dao::Recordset& rs, const QString& titre)
{
    QByteArray signet;
    bool vide = true;
    try {
        // The test moves the cursor, so the current row is noted first and restored at the end.
        // The moves raise an error on an empty recordset; it is ignored, and Bof and Eof decide.
        if (!rs.Bof() && !rs.Eof()) signet = rs.Bookmark();
        rs.MoveLast();
        rs.MoveFirst();
    } catch (const vb::Erreur&) {
    }
    try {
        vide = rs.Bof() && rs.Eof();
    } catch (const vb::Erreur&) {
    }
    if (vide) {
        if (!titre.isEmpty()) core::MsgBoite(QStringLiteral("i#La table est vide.@Aucun traitement n'est possible"), titre);
        return true;
    }
    try {
        if (!signet.isEmpty()) rs.setBookmark(signet);
    } catch (const vb::Erreur&) {
    }
    return false;
}

vb::Variant PremierCodeDisponible(
    dao::Recordset& rs, const QString& champ, int largeur, const std::optional<vb::Variant>& code)
{
    largeur = std::clamp(largeur, 0, 255);
    const bool texte = rs(champ).Type() == dao::dbText || rs(champ).Type() == dao::dbMemo;
    if (TableVide(rs)) {
        if (texte) return vb::Variant(QString(std::max(0, largeur - 1), u'0') + QLatin1Char('1'));
        return vb::Variant(1);
    }
    vb::Variant valeur;
    if (code) {
        valeur = *code;
    } else {
        // The last row must hold the highest code, so the order of the recordset matters; the
        // cursor stays there afterwards.
        rs.MoveLast();
        valeur = rs(champ).Value();
    }
    if (texte) {
        const QString c = vb::IsNull(valeur) ? QString() : vb::CStr(valeur);
        qsizetype debut = c.size();
        while (debut > 0 && c[debut - 1] >= u'0' && c[debut - 1] <= u'9') --debut;
        const QString suite = c.mid(debut);
        if (suite.isEmpty()) return vb::Variant(QString());
        // The run may be long: it is counted on as a decimal text, not as a number.
        QString suivant = suite;
        // The carry runs from the right: for "CL0199" the run is "0199", both nines become 0 and i
        // stops on the 1, which becomes 2, giving "CL0200". With "A99" i ends at -1, as no code of
        // that width follows.
        qsizetype i = suivant.size() - 1;
        while (i >= 0 && suivant[i] == u'9') suivant[i--] = u'0';
        if (i < 0) {
            core::MsgBoite(QStringLiteral("i#Impossible de déterminer le premier@code qui suit '") + c + QStringLiteral("'."),
                QStringLiteral("Premier code disponible"));
            return vb::Variant(QString());
        }
        suivant[i] = QChar(suivant[i].unicode() + 1);
        return vb::Variant(c.left(debut) + suivant);
    }
    // A Null counts as 0 and decimals are dropped, so 12.7 is followed by 13. After 999 comes
    // 1000, whose four digits exceed a `largeur` of 3 and give 0.
    const double suivant = std::floor(vb::Val(vb::IsNull(valeur) ? QString() : vb::CStr(valeur))) + 1;
    if (QString::number(suivant, 'f', 0).size() > largeur) return vb::Variant(0);
    return vb::Variant(suivant);
}

void OuvreChoixFax()
{
    session::OuvreFenetreParNom(QStringLiteral("frmChoixFax"));
}

bool OuvreListeFax(const QString& code, const QString& proprietaire, const QString& vue, const QString& filtre)
{
    core::SablierDebut(QString());
    bool ouverte = false;
    try {
        session::DefListe def;
        def.TypeVue = code;
        def.NomDb = core::programme().RepDonnees + print::BaseFaxNom;
        if (code.compare(QLatin1String("ANNUAIRE"), Qt::CaseInsensitive) == 0) {
            def.Table = QStringLiteral("Annuaire");
            def.SqlDefaut = QStringLiteral("Select Annuaire.* from Annuaire order by Code");
        }
        def.Feuille.genre = session::FeuilleListe::Appelant;
        if (vue == QLatin1String("Standard"))
            def.Boutons = QStringLiteral("0,&Fermer,Ech,27;1,&Créer,Ins,45;2,&Modifier,Ent,13;3,&Suppr.,Sup,46");
        def.Filtre = filtre;
        ouverte = session::servicesListes().ChargeListe(def, proprietaire);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("PROSP (OFL)")) && !proprietaire.isEmpty())
            core::ecran().DechargeFenetre(proprietaire);
    }
    // Placed after the catch so that a vb::Erreur also ends the hourglass begun above.
    core::SablierFin();
    return ouverte;
}

} // namespace fax
