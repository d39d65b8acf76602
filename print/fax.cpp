#include "print/fax.h"

#include "core/ecran.h"
#include "core/msgboite.h"
#include "print/etat.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace print {

namespace {
    const QString TableListeFax = QStringLiteral("ListeFax");

    QString cheminDonnees(const QString& relatif)
    {
        return win::cheminLinux(core::programme().RepDonnees + relatif);
    }

    // The requested sending time, or the creation time when none is given or it lies on an earlier day.
    vb::DateVB momentEnvoi(const QString& demande, vb::DateVB creation)
    {
        if (demande.trimmed().isEmpty() || !vb::IsDate(vb::Variant(demande))) return creation;
        const vb::DateVB d(vb::DateValue(vb::Variant(demande)).serie + vb::TimeValue(vb::Variant(demande)).serie);
        return std::floor(d.serie) < std::floor(creation.serie) ? creation : d;
    }

    // A new empty file "faxXXXXXX.PCX" of the fax folder; its Linux path, "" when it cannot be made.
    QString fichierTemporaireFax()
    {
        const QString dossier = cheminDonnees(DossierFax);
        if (!QDir().mkpath(dossier)) return {};
        QTemporaryFile f(QDir(dossier).filePath(QStringLiteral("faxXXXXXX.PCX")));
        f.setAutoRemove(false);
        if (!f.open()) return {};
        return f.fileName();
    }

    // Fax.MDB of the data folder, made from its declaration when the installation did not.
    dao::Database ouvreBaseFax()
    {
        const QString chemin = core::programme().RepDonnees + BaseFaxNom;
        if (!QFile::exists(win::cheminLinux(chemin))) {
            core::schema::Registre r;
            declareStructureFax(r);
            core::schema::CreeBase(chemin, *r.base(BaseFaxNom));
        }
        return core::OuvreBase(chemin);
    }
} // namespace

int ModeFax()
{
    const QString qor = win::GetSystemDirectory() + QStringLiteral("\\QOR.ini");
    QString valeur;
    const int n = core::LitProfil(QStringLiteral("QORFAX"), QStringLiteral("FAXMODE"), QString(), valeur, 2000, qor);
    const QString texte = valeur.left(n).trimmed();
    if (texte.isEmpty()) return FaxWindows;
    const int mode = static_cast<int>(vb::Val(texte));
    return mode > FaxWindows || mode < 0 ? FaxAucun : mode;
}

void declareStructureFax(core::schema::Registre& r)
{
    using namespace core::schema;
    Table t(TableListeFax, QStringLiteral("fax"));
    t.champs = {
        compteur(QStringLiteral("IdFax")),
        texte(QStringLiteral("NumFax"), 30).videPermis(),
        champ(QStringLiteral("DateHeureCreat"), dao::dbDate),
        champ(QStringLiteral("DateHeureEnv"), dao::dbDate),
        texte(QStringLiteral("Concepteur"), 30).videPermis(),
        texte(QStringLiteral("FichierPCX"), 50).videPermis(),
        texte(QStringLiteral("EnCours"), 1).videPermis(),
        texte(QStringLiteral("IdTiers"), 8).videPermis(),
        texte(QStringLiteral("NomTiers"), 30).videPermis(),
        texte(QStringLiteral("TitreFax"), 50).videPermis(),
        champ(QStringLiteral("Mailing"), dao::dbBoolean),
    };
    t.index = { indexSur(QStringLiteral("Date"), QStringLiteral("-DateHeureEnv")),
        indexSur(QStringLiteral("IdFax"), QStringLiteral("IdFax"), true, true) };
    r.declare(BaseFaxNom, t);
}

FileFax::FileFax(ParametresFax parametres)
    : m_parametres(std::move(parametres))
{
}

void FileFax::ajoutePage(const ImageMono& page)
{
    if (m_pagesDansImage >= PagesParImageFax) finImage();
    ++m_pages;
    ++m_pagesDansImage;
    if (!m_image.empile(page)) m_perdues << m_pages; // a page of another size cannot join the picture
}

bool FileFax::termine()
{
    if (m_pagesDansImage > 0) finImage();
    return m_perdues.isEmpty();
}

void FileFax::finImage()
{
    const int premiere = m_pages - m_pagesDansImage + 1;
    if (!ajouteFaxListe())
        for (int p = premiere; p <= m_pages; ++p)
            if (!m_perdues.contains(p)) m_perdues << p;
    m_image = {};
    m_pagesDansImage = 0;
}

bool FileFax::ajouteFaxListe()
{
    if (m_image.estVide()) return false;
    const QByteArray pcx = EcritPcx(m_image);
    if (!core::VerifPlaceDisque()) return false;
    const QString fichier = fichierTemporaireFax();
    if (fichier.isEmpty()) return false;
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(pcx) != pcx.size() || !f.commit()) {
        QFile::remove(fichier);
        return false;
    }
    try {
        dao::Database db = ouvreBaseFax();
        dao::Recordset rs = db.OpenRecordset(TableListeFax, dao::dbOpenTable);
        const vb::DateVB creation = vb::Now();
        rs.AddNew();
        rs(QStringLiteral("NumFax")) = vb::Variant(m_parametres.numero.left(30));
        rs(QStringLiteral("DateHeureCreat")) = vb::Variant(creation);
        rs(QStringLiteral("DateHeureEnv")) = vb::Variant(momentEnvoi(m_parametres.envoi, creation));
        rs(QStringLiteral("Concepteur")) = vb::Variant(m_parametres.concepteur.left(30));
        rs(QStringLiteral("NomTiers")) = vb::Variant(m_parametres.nomTiers.left(30));
        rs(QStringLiteral("TitreFax")) = vb::Variant(m_parametres.titre.left(50));
        rs(QStringLiteral("IdTiers")) = vb::Variant(m_parametres.idTiers.left(8));
        rs(QStringLiteral("FichierPCX")) = vb::Variant(QStringLiteral("FIC\\") + QFileInfo(fichier).fileName());
        rs(QStringLiteral("Mailing")) = vb::Variant(m_parametres.mailing);
        const int statut = core::MajEnregistrement(rs, true);
        rs.Close();
        db.Close();
        if (statut != 0) {
            QFile::remove(fichier);
            return false;
        }
    } catch (const vb::Erreur&) {
        QFile::remove(fichier);
        return false;
    }
    ++m_images;
    return true;
}

bool DebutFax()
{
    Etat& e = etat();
    e.Fax.reset();
    const int mode = ModeFax();
    if (mode != FaxImages) {
        core::MsgBoite(mode == FaxWindows
                ? QStringLiteral("!#Le service de télécopie de Windows n'existe pas sur ce poste.@Choisissez le fax "
                                 "intégré dans le mode de télécopie pour envoyer ce document.")
                : QStringLiteral("!#Aucun mode de télécopie n'est choisi sur ce poste.@Choisissez le fax intégré dans "
                                 "le mode de télécopie pour envoyer ce document."),
            QStringLiteral("Télécopie"));
        return false;
    }
    const TravailImpression& t = e.Travail;
    ParametresFax p;
    p.numero = t.NumeroFax;
    p.envoi = QString(t.DateEnvoi.trimmed() + QLatin1Char(' ') + t.HeureEnvoi.trimmed()).trimmed();
    p.nomTiers = t.NomTiers;
    p.titre = t.Titre;
    p.idTiers = t.IdTiers;
    p.concepteur = e.services().IdentifiantOrdinateur();
    e.Fax = std::make_unique<FileFax>(p);
    return true;
}

void AjoutePageFax(const ImageMono& page)
{
    if (etat().Fax) etat().Fax->ajoutePage(page);
}

bool FinFax(bool abandonne)
{
    Etat& e = etat();
    const std::unique_ptr<FileFax> fax = std::move(e.Fax);
    if (!fax || abandonne) return true;
    if (fax->termine()) return true;
    e.EchecSortie = true;
    core::MsgBoite(QStringLiteral("!#Les pages %1 de la télécopie \"%2\" n'ont pu être mises en file d'attente@(image "
                                  "impossible à enregistrer ou disque plein).@@Elles ne seront pas envoyées : "
                                  "libérez de la place et relancez l'envoi.")
                       .arg(ListePages(fax->pagesPerdues()), e.Travail.Titre),
        QStringLiteral("Télécopie"));
    return false;
}

QString ListePages(const QList<int>& pages)
{
    QStringList parties;
    for (qsizetype i = 0; i < pages.size();) {
        qsizetype j = i;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1) ++j;
        parties << (i == j ? QString::number(pages[i]) : QStringLiteral("%1-%2").arg(pages[i]).arg(pages[j]));
        i = j + 1;
    }
    return parties.join(QStringLiteral(", "));
}

} // namespace print
