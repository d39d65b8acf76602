/*
 * Turns a printed document into queued faxes: its pages are stacked into PCX pictures, and each
 * saved picture gets one row in the ListeFax table of the fax database. DebutFax reads the mode of
 * the workstation and, for FaxImages alone, puts a FileFax into the shared print state.
 * AjoutePageFax then feeds it page by page, and FinFax takes it out, closes the last picture and
 * reports the pages that could not be queued. The database is opened anew for each picture, and
 * made first when its file does not exist. Failures to save or queue a picture do not stop the
 * run: the page numbers are collected and shown once at the end.
 */
#include "print/fax.h"

#include "core/ecran.h"
#include "core/msgboite.h"
#include "print/defauts.h"
#include "print/etat.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <QFile>
#include <QSaveFile>

namespace print {

namespace {
    const QString TableListeFax = QStringLiteral("ListeFax");

    // The requested sending time, or the creation time when none is given or it lies on an earlier day.
    vb::DateVB momentEnvoi(const QString& demande, vb::DateVB creation)
    {
        // Text that is not a date counts as no request, so the conversions below only see text
        // that IsDate accepts.
        if (demande.trimmed().isEmpty() || !vb::IsDate(vb::Variant(demande))) return creation;
        const vb::DateVB d(vb::DateValue(vb::Variant(demande)).serie + vb::TimeValue(vb::Variant(demande)).serie);
        // Only the days are compared, through the whole part of the serial. A fax created at 10:00
        // and asked for 08:00 the same day keeps 08:00, while one asked for the day before gets
        // the creation time.
        return std::floor(d.serie) < std::floor(creation.serie) ? creation : d;
    }

    // A new empty file "fax<hex>.PCX" of the fax folder: the platform's unique temporary name
    // from the prefix "fax", its last three characters made "PCX"; its Linux path, "" when it
    // cannot be made. A name another picture already holds is never taken.
    QString fichierTemporaireFax()
    {
        // The tries are bounded so that a folder where the rename keeps failing ends in an empty
        // result instead of an endless loop.
        constexpr int essais = 16;
        const QString dossier = core::programme().RepDonnees + DossierFax;
        if (!QDir().mkpath(win::cheminLinux(dossier))) return {};
        for (int i = 0; i < essais; ++i) {
            const QString temporaire = win::GetTempFileName(dossier, QStringLiteral("fax"));
            if (temporaire.isEmpty()) return {};
            const QString linux = win::cheminLinux(temporaire);
            // Only the extension changes: a name ending in "faxA3.tmp" becomes one ending in
            // "faxA3.PCX".
            const QString pcx = linux.chopped(3) + QStringLiteral("PCX");
            // QFile::rename does not overwrite an existing file, which is what protects a picture
            // already bearing that name. The temporary file is then removed and another name is
            // tried.
            if (QFile::rename(linux, pcx)) return pcx;
            QFile::remove(linux);
        }
        return {};
    }
} // namespace

int ModeFax()
{
    const QString qor = win::GetSystemDirectory() + QStringLiteral("\\QOR.ini");
    QString valeur;
    const int n = core::LitProfil(QStringLiteral("QORFAX"), QStringLiteral("FAXMODE"), QString(), valeur, 2000, qor);
    const QString texte = valeur.left(n).trimmed();
    // A missing or blank entry means FaxWindows, whereas a number outside 0 to FaxWindows gives
    // FaxAucun below. Text without a leading number reads as 0 through Val, which is within the
    // range.
    if (texte.isEmpty()) return FaxWindows;
    const int mode = static_cast<int>(vb::Val(texte));
    return mode > FaxWindows || mode < 0 ? FaxAucun : mode;
}

void declareStructureFax(core::schema::Registre& r)
{
    using namespace core::schema;
    const auto texteVide = [](const char* nom, int taille) { return texte(QString::fromLatin1(nom), taille).videPermis(); };
    const auto entier = [](const char* nom) { return champ(QString::fromLatin1(nom), dao::dbInteger); };
    const auto date = [](const char* nom) { return champ(QString::fromLatin1(nom), dao::dbDate); };
    const Index parId = indexSur(QStringLiteral("IdFax"), QStringLiteral("IdFax"), true, true);
    const Index parEnvoi = indexSur(QStringLiteral("Date"), QStringLiteral("-DateHeureEnv"));

    // Created in this order: the directory, the sent faxes' archive, the failed ones, the
    // journal, the queue and the mailing results.
    Table annuaire(QStringLiteral("Annuaire"), QStringLiteral("fax"));
    annuaire.champs = { texteVide("Code", 8), texteVide("Nom", 30), texteVide("NumFax", 30) };
    annuaire.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };

    // This one description serves two tables: it is declared as Archive, then renamed and declared
    // again as Journal. A field or index changed here changes in both.
    Table journal(QStringLiteral("Archive"), QStringLiteral("fax"));
    journal.champs = { compteur(QStringLiteral("IdFax")), texteVide("NumFax", 30), date("DateHeureCreat"),
        date("DateHeureEnv"), texteVide("Concepteur", 30), entier("Debit"), texteVide("Resultat", 50), entier("Page"),
        entier("Tentative"), entier("Duree"), texteVide("IdTiers", 8), texteVide("NomTiers", 30),
        texteVide("TitreFax", 50) };
    journal.index = { indexSur(QStringLiteral("DateHeureCreat"), QStringLiteral("DateHeureCreat")),
        indexSur(QStringLiteral("DateHeureEnv"), QStringLiteral("-DateHeureEnv")), parId };

    Table erreur(QStringLiteral("Erreur"), QStringLiteral("fax"));
    erreur.champs = { compteur(QStringLiteral("IdFax")), texteVide("NumFax", 30), date("DateHeureCreat"),
        date("DateHeureEnv"), texteVide("Concepteur", 30), texteVide("FichierPCX", 50), texteVide("EnCours", 1),
        texteVide("IdTiers", 8), texteVide("NomTiers", 30), texteVide("TitreFax", 50), texteVide("Resultat", 50),
        entier("Tentative") };
    erreur.index = { parEnvoi, parId };

    // The text widths here match the cuts made in ajouteFaxListe (30 for NumFax, Concepteur and
    // NomTiers, 50 for TitreFax, 8 for IdTiers). Change the two together.
    Table liste(TableListeFax, QStringLiteral("fax"));
    liste.champs = { compteur(QStringLiteral("IdFax")), texteVide("NumFax", 30), date("DateHeureCreat"),
        date("DateHeureEnv"), texteVide("Concepteur", 30), texteVide("FichierPCX", 50), texteVide("EnCours", 1),
        texteVide("IdTiers", 8), texteVide("NomTiers", 30), texteVide("TitreFax", 50),
        champ(QStringLiteral("Mailing"), dao::dbBoolean) };
    liste.index = { parEnvoi, parId };

    Table resultats(QStringLiteral("ResultatMailing"), QStringLiteral("fax"));
    resultats.champs = { texteVide("IdTiers", 8), texteVide("Utilisateur", 20), texteVide("NomTiers", 30),
        texteVide("TitreFax", 50), texteVide("Resultat", 50) };
    resultats.index = { indexSur(QStringLiteral("Utilisateur"), QStringLiteral("Utilisateur")) };

    r.declare(BaseFaxNom, annuaire);
    r.declare(BaseFaxNom, journal);
    erreur.nom = QStringLiteral("Erreur");
    r.declare(BaseFaxNom, erreur);
    journal.nom = QStringLiteral("Journal");
    r.declare(BaseFaxNom, journal);
    r.declare(BaseFaxNom, liste);
    r.declare(BaseFaxNom, resultats);
}

dao::Database OuvreBaseFax()
{
    const QString chemin = core::programme().RepDonnees + BaseFaxNom;
    const QString linux = win::cheminLinux(chemin);
    core::schema::Registre r;
    declareStructureFax(r);
    // The reference points into the local registry, which must stay alive until the end of the
    // function. The lookup relies on declareStructureFax having declared BaseFaxNom just before.
    const core::schema::Base& base = *r.base(BaseFaxNom);
    if (!QFileInfo::exists(linux)) {
        // Made aside and put in place whole: a file cut short by a failure is never taken for a
        // finished one.
        const QString aside = win::GetTempFileName(core::programme().RepDonnees, QStringLiteral("fax"));
        if (aside.isEmpty()) throw vb::Erreur(vb::ErrCheminIntrouvable);
        const QString asideLinux = win::cheminLinux(aside);
        // The temporary name comes with an empty file, which is cleared away so that CreeBase
        // makes the database under that name itself.
        QFile::remove(asideLinux);
        try {
            core::schema::CreeBase(aside, base);
        } catch (const vb::Erreur&) {
            // The half-made file is removed before the error goes on to the caller, which
            // ajouteFaxListe turns into a failed picture.
            QFile::remove(asideLinux);
            throw;
        }
        // Another workstation may have put its own in place meanwhile: that one is kept.
        if (!QFile::rename(asideLinux, linux)) QFile::remove(asideLinux);
    }
    dao::Database db = core::OuvreBase(chemin);
    // A file made by the print engine alone holds the queue only: it gets the other tables.
    const dao::TableDefs tables = db.tableDefs();
    // True only when ListeFax is there and none of the other declared tables is. A file holding
    // ListeFax and Journal, for example, is left as it stands.
    bool queueSeule = tables.contains(TableListeFax);
    for (const core::schema::Table& t : base.tables)
        if (t.nom != TableListeFax && tables.contains(t.nom)) queueSeule = false;
    if (queueSeule)
        for (const core::schema::Table& t : base.tables)
            if (t.nom != TableListeFax) core::schema::CreeTable(db, t);
    return db;
}

FileFax::FileFax(ParametresFax parametres)
    : m_parametres(std::move(parametres))
{
}

void FileFax::ajoutePage(const ImageMono& page)
{
    // A full picture is closed before the new page is counted, because finImage works out its page
    // range from the counters and would otherwise include a page that is not in it.
    if (m_pagesDansImage >= PagesParImageFax) finImage();
    ++m_pages;
    ++m_pagesDansImage;
    // The page was counted above even if it is refused here, so the numbers in m_perdues remain
    // positions in the whole document.
    if (!m_image.empile(page)) m_perdues << m_pages; // a page of another size cannot join the picture
}

bool FileFax::termine()
{
    // The last picture is usually not full, so nothing else would close it: without this call its
    // pages would be neither queued nor reported.
    if (m_pagesDansImage > 0) finImage();
    return m_perdues.isEmpty();
}

void FileFax::finImage()
{
    // With 25 pages received and 5 in the current picture, the first is 25 - 5 + 1 = 21, so a
    // failure loses pages 21 to 25.
    const int premiere = m_pages - m_pagesDansImage + 1;
    if (!ajouteFaxListe())
        for (int p = premiere; p <= m_pages; ++p)
            if (!m_perdues.contains(p)) m_perdues << p;
    // Emptied after a failure as well, so the following pages start a fresh picture and can still
    // be queued.
    m_image = {};
    m_pagesDansImage = 0;
}

// The picture is saved first and its row added after, so a row is not written for a picture that
// failed to save. Each failure after the file is made removes it, leaving no picture without a
// row.
bool FileFax::ajouteFaxListe()
{
    if (m_image.estVide()) return false;
    const QByteArray pcx = EcritPcx(m_image);
    if (!core::VerifPlaceDisque()) return false;
    const QString fichier = fichierTemporaireFax();
    if (fichier.isEmpty()) return false;
    QSaveFile f(fichier);
    // QSaveFile puts the content in place only at commit, so a short write or a full disk does not
    // leave a truncated picture under the final name.
    if (!f.open(QIODevice::WriteOnly) || f.write(pcx) != pcx.size() || !f.commit()) {
        QFile::remove(fichier);
        return false;
    }
    try {
        dao::Database db = OuvreBaseFax();
        dao::Recordset rs = db.OpenRecordset(TableListeFax, dao::dbOpenTable);
        // Read once, so that DateHeureCreat and DateHeureEnv are equal when no sending time was
        // asked for.
        const vb::DateVB creation = vb::Now();
        rs.AddNew();
        rs(QStringLiteral("NumFax")) = vb::Variant(m_parametres.numero.left(30));
        rs(QStringLiteral("DateHeureCreat")) = vb::Variant(creation);
        rs(QStringLiteral("DateHeureEnv")) = vb::Variant(momentEnvoi(m_parametres.envoi, creation));
        rs(QStringLiteral("Concepteur")) = vb::Variant(m_parametres.concepteur.left(30));
        rs(QStringLiteral("NomTiers")) = vb::Variant(m_parametres.nomTiers.left(30));
        rs(QStringLiteral("TitreFax")) = vb::Variant(m_parametres.titre.left(50));
        rs(QStringLiteral("IdTiers")) = vb::Variant(m_parametres.idTiers.left(8));
        // Stored as "FIC\" and the bare file name, such as "FIC\faxA3.PCX", not as the Linux path
        // used to write it.
        rs(QStringLiteral("FichierPCX")) = vb::Variant(QStringLiteral("FIC\\") + QFileInfo(fichier).fileName());
        rs(QStringLiteral("Mailing")) = vb::Variant(m_parametres.mailing);
        const int statut = core::MajEnregistrement(rs, true);
        rs.Close();
        db.Close();
        // The status is tested after both closes, so a refused update also releases the recordset
        // and the database before the picture is removed.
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

void RefuseFax(int mode)
{
    core::MsgBoite(mode == FaxWindows
            ? QStringLiteral("!#Le service de télécopie de Windows n'existe pas sur ce poste.@Choisissez le fax "
                             "intégré dans le mode de télécopie pour envoyer ce document.")
            : mode == FaxImages
            ? QStringLiteral("!#La télécopie n'a pas pu être préparée : le dossier \"FIC\" du dossier de données@ne "
                             "peut pas être écrit.")
            : QStringLiteral("!#Aucun mode de télécopie n'est choisi sur ce poste.@Choisissez le fax intégré dans "
                             "le mode de télécopie pour envoyer ce document."),
        QStringLiteral("Télécopie"));
}

CrochetsFax& crochetsFax()
{
    return core::processus().crochet<CrochetsFax>();
}

bool DebutFax()
{
    Etat& e = etat();
    // Dropped before the mode is checked: after a refusal no earlier fax remains, and
    // AjoutePageFax ignores the pages.
    e.Fax.reset();
    const int mode = ModeFax();
    if (mode != FaxImages) {
        RefuseFax(mode);
        return false;
    }
    const TravailImpression& t = e.Travail;
    ParametresFax p;
    p.numero = ChiffresFax(t.NumeroFax);
    // The outer trim covers a missing half: a date without a time leaves no trailing space, and
    // when both are blank the text is empty, which momentEnvoi reads as no request.
    p.envoi = QString(t.DateEnvoi.trimmed() + QLatin1Char(' ') + t.HeureEnvoi.trimmed()).trimmed();
    p.nomTiers = t.NomTiers;
    p.titre = t.Titre;
    p.idTiers = t.IdTiers;
    p.concepteur = e.services().IdentifiantOrdinateur();
    // Only mailings and reminders fax in batches: their sends leave a results row.
    p.mailing = LotFaxEnCours();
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
    // Moved out of the shared state first, so the state holds no fax whichever return is taken,
    // and the object is destroyed on leaving.
    const std::unique_ptr<FileFax> fax = std::move(e.Fax);
    // Abandoning skips termine, so the picture still being stacked is dropped without being queued
    // or reported.
    if (!fax || abandonne) return true;
    if (fax->termine()) return true;
    // Recorded in the shared state as well as returned, and set before the message box is shown.
    e.EchecSortie = true;
    core::MsgBoite(QStringLiteral("!#Les pages %1 de la télécopie \"%2\" n'ont pu être mises en file d'attente@(image "
                                  "impossible à enregistrer ou disque plein).@@Elles ne seront pas envoyées : "
                                  "libérez de la place et relancez l'envoi.")
                       .arg(ListePages(fax->pagesPerdues()), e.Travail.Titre),
        QStringLiteral("Télécopie"));
    return false;
}

QString ChiffresFax(const QString& numero)
{
    QString chiffres;
    // Compares with the plain digits 0 to 9, so signs, spaces and digits of other scripts are
    // dropped: "+33 (0)1 23" gives "330123".
    for (const QChar c : numero)
        if (c >= u'0' && c <= u'9') chiffres += c;
    return chiffres;
}

QString ListePages(const QList<int>& pages)
{
    QStringList parties;
    // Each pass takes one run of consecutive numbers and jumps past it: 1, 2, 3, 7 gives "1-3, 7".
    // Runs are sought between neighbours only, and an empty list gives an empty text.
    for (qsizetype i = 0; i < pages.size();) {
        qsizetype j = i;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1) ++j;
        parties << (i == j ? QString::number(pages[i]) : QStringLiteral("%1-%2").arg(pages[i]).arg(pages[j]));
        i = j + 1;
    }
    return parties.join(QStringLiteral(", "));
}

} // namespace print
