/*
 * Turns a printer name into a working output device and takes that device through the life of a
 * print job. The printers and their settings come from the Windows-style profile, which is
 * rewritten from the system's list of queues. InitImprimante picks the device for the job's output
 * kind, then has it measured, applies the margins, and loads the fonts and scales; DebutDocument
 * opens the document, FermeDocument ends it and LibereImprimante drops the device. These steps
 * share the global Etat, so their order matters: measures come before margins, and a document is
 * closed before its device goes. In a run of jobs writing one PDF, the device is handed from job
 * to job through DocumentSerie until FermeDocumentSerie writes or abandons it.
 */
#include "print/imprimante.h"

#include "print/choiximprimante.h"
#include "print/defauts.h"
#include "print/fax.h"
#include "print/fichierpages.h"
#include "print/impression.h"
#include "print/page.h"
#include "print/textebrut.h"

#include "core/environnement.h"
#include "core/etat.h"
#include "core/ecran.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"
#include "platform/win/documents.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <utility>

namespace print {

namespace {
    // The device's surface goes with its document.
    void oublieSurface(Etat& e)
    {
        // Only a surface flagged as the device's own is forgotten here; one that came from
        // elsewhere does not depend on the device and stays in place.
        if (!e.PageCourante.surfacePeripherique) return;
        e.PageCourante.surface = nullptr;
        e.PageCourante.surfacePeripherique = false;
    }

    const QString SectionWindows = QStringLiteral("windows");
    const QString SectionDevices = QStringLiteral("Devices");
    const QString CleDevice = QStringLiteral("device");
    const QString CleMarges = QStringLiteral("Marges QOR");
    constexpr int TailleValeurWinIni = 1024;
    constexpr int TailleSequence = 1000;
    constexpr double MillimetresParPouce = 25.4;
    // Without a device: the page a printer set-up gives by default.
    constexpr qint32 LargeurEcranSansPeripherique = 768;
    constexpr qint32 LargeurPhysiqueSansPeripherique = 960;
    constexpr qint32 HauteurPhysiqueSansPeripherique = 1602;

    const QString MessageSansImprimante = QStringLiteral(
        "!#Aucune imprimante n'est installée sur cet ordinateur.@Installez-en une, ou choisissez l'aperçu ou "
        "l'imprimante \"PDF\".");
    const QString NomPdfDuProgramme = QStringLiteral("PDF");
    const QString PilotePdfDuProgramme = QStringLiteral("Vurezo PDF");
    // What a file name may not hold on Linux nor where the program's paths come from.
    const QString CaracteresInterdits = QStringLiteral("\\/:*?\"<>|");
    constexpr int LongueurTitreFichier = 200;
    // Both limits are needed: the first counts characters, this one UTF-8 bytes, and 200 accented
    // letters take 400 bytes. The date and extension add 15 bytes, so a full name reaches 215.
    constexpr qsizetype OctetsTitreFichier = 200;

    QString litWinIni(const QString& section, const QString& cle, const QString& defaut = {})
    {
        QString retour;
        const int n = win::GetProfileString(section, cle, defaut, retour, TailleValeurWinIni);
        return retour.left(n);
    }

    // A PDF file that could not be written: the job failed, a run of jobs stops there rather than
    // fail again on each of its jobs, and the user is told once.
    void signaleFichierPdfNonEcrit(Etat& e, const QString& fichier)
    {
        // DebutImpression clears this flag, and produitEdition reads it after FinImpression, so a
        // job whose copies all ran still counts as failed when its file was not written.
        e.EchecSortie = true;
        if (e.SeriesOuvertes > 0) e.ArretUtilisateur = true;
        core::MsgBoite(MessageFichierPdfNonEcrit(fichier), QStringLiteral("Impression"));
    }

    // The comparison is exact, which relies on DebutImpression having normalised the output kind
    // to one upper-case letter. The archive is not among these kinds.
    bool sortieImprimee(const QString& sortie)
    {
        return sortie == QLatin1String("I") || sortie == QLatin1String("R") || sortie == QLatin1String("T");
    }

    QString guillemets(const QString& texte)
    {
        return QLatin1Char('"') + texte + QLatin1Char('"');
    }

    // The leading space belongs to the title part, so that a job without a title leaves no gap in
    // the sentence.
    QString partieTitre(const QString& titre)
    {
        return titre.isEmpty() ? QString() : QLatin1Char(' ') + guillemets(titre);
    }

    QString nomSurPort(const Imprimante& i)
    {
        return guillemets(i.Nom + QStringLiteral(" (") + i.Port + QLatin1Char(')'));
    }

    QString legendeStatut(const Etat& e)
    {
        // The mail and PDF flags are tested before the output letter because prepareSortiePdf has
        // already changed that letter to "I" for both; the letter alone would announce a paper
        // print.
        const QString titre = partieTitre(e.Travail.Titre);
        if (e.SortieMail) return QStringLiteral("Génération email avec document PDF ") + titre;
        if (e.SortiePDF) return QStringLiteral("Génération du document PDF ") + titre;
        if (e.Travail.ModeSortie == QLatin1String("T")) {
            // In fax mode 1 the fax is a printer of the system.
            if (ModeFax() == 1)
                return QStringLiteral("Impression du document") + titre + QStringLiteral(" sur fax ")
                    + nomSurPort(e.Courante);
            return QStringLiteral("Génération du document ") + titre + QStringLiteral(" sur le télécopieur");
        }
        return QStringLiteral("Impression du document") + titre + QStringLiteral(" sur l'imprimante ")
            + nomSurPort(e.Courante);
    }

    // Loads the raw text settings from the section named after the current printer. A missing key
    // reads as empty text, hence an empty sequence or a zero number; InitImprimante calls
    // sequencesPresentes first to refuse a printer with nothing defined.
    void chargeSequences(Etat& e)
    {
        const QString fichier = core::environnement().FichierSeqTexte;
        const auto lit = [&](const char* cle) {
            QString retour;
            const int n = core::LitProfil(e.Courante.Nom, QString::fromLatin1(cle), QString(), retour, TailleSequence, fichier);
            return retour.left(n);
        };
        SequencesTexte& s = e.Sequences;
        s = {};
        s.DEdit = ConvertitSequence(lit("DEdit"));
        s.FEdit = ConvertitSequence(lit("FEdit"));
        s.Eject = ConvertitSequence(lit("Eject"));
        s.DGras = ConvertitSequence(lit("DGras"));
        s.FGras = ConvertitSequence(lit("FGras"));
        s.DItal = ConvertitSequence(lit("DItal"));
        s.FItal = ConvertitSequence(lit("FItal"));
        s.Font1 = ConvertitSequence(lit("Font1"));
        s.Font2 = ConvertitSequence(lit("Font2"));
        s.Font3 = ConvertitSequence(lit("Font3"));
        s.SemiGr = lit("SemiGr") == QLatin1String("O");
        s.Lpi = static_cast<int>(vb::Val(lit("Lpi")));
        // The page length is rounded while Lpi above is truncated: 66.6 would give 67 here, and
        // 6.6 would give 6 there.
        s.LPage = static_cast<int>(std::lround(vb::Val(lit("LPage"))));
        s.Tempo = vb::Val(lit("Tempo"));
        s.Cpi1 = vb::Val(lit("Cpi1"));
        s.Cpi2 = vb::Val(lit("Cpi2"));
        s.Cpi3 = vb::Val(lit("Cpi3"));
    }

    // The Lpi entry stands for the whole set: a non-empty value means the printer has been
    // configured, whatever the other keys hold.
    bool sequencesPresentes(const Etat& e)
    {
        QString retour;
        return core::LitProfil(e.Courante.Nom, QStringLiteral("Lpi"), QString(), retour, TailleSequence,
                   core::environnement().FichierSeqTexte)
            > 0;
    }

    // The default printer and a printer's margins, read once for a run of jobs (SerieEditions).
    Imprimante imprimanteParDefautDuTravail(Etat& e)
    {
        if (e.SeriesOuvertes == 0) return ImprimanteParDefaut();
        // The first job of the run fills the cache and the later ones reuse it, so a default
        // printer changed meanwhile is seen only after SerieEditions::Termine has reset it.
        if (!e.ImprimanteSerie) e.ImprimanteSerie = ImprimanteParDefaut();
        return *e.ImprimanteSerie;
    }

    QList<double> margesDuTravail(Etat& e)
    {
        if (e.SeriesOuvertes == 0) return MargesImprimante(e.Courante);
        // The cache holds one printer's margins, keyed by name and port, so a run that changes
        // printer reads them again instead of applying those of the previous one.
        const QString imprimante = e.Courante.Nom + QLatin1Char(',') + e.Courante.Port;
        if (!e.MargesSerie || e.MargesSerieImprimante != imprimante) {
            e.MargesSerie = MargesImprimante(e.Courante);
            e.MargesSerieImprimante = imprimante;
        }
        return *e.MargesSerie;
    }

    // Converts the margins stored in millimetres into device dots and hands them to FixeMarges. It
    // needs the offsets and ratios MesurePage has just set for the same device.
    void appliqueMarges(Etat& e)
    {
        FormatPage& f = e.Format;
        if (!e.DCImpression) {
            f.LargeurEcran = LargeurEcranSansPeripherique;
            f.LargeurPhysique = LargeurPhysiqueSansPeripherique;
            f.HauteurPhysique = HauteurPhysiqueSansPeripherique;
            FixeMarges(0, 0, 0, 0);
            return;
        }
        const MesuresPeripherique m = e.DCImpression->mesures();
        const QList<double> mm = margesDuTravail(e);
        const qint32 gauche = MillimetresEnPoints(mm.value(0), m.pointsParPouceX);
        const qint32 haut = MillimetresEnPoints(mm.value(1), m.pointsParPouceY);
        const qint32 droite = MillimetresEnPoints(mm.value(2), m.pointsParPouceX);
        const qint32 bas = MillimetresEnPoints(mm.value(3), m.pointsParPouceY);
        // Computed before FixeMarges, which replaces LargeurImprimable with the width left inside
        // the margins. With a RapportX of 0.16, 4800 printable dots give 768.
        f.LargeurEcran = static_cast<qint32>(std::lround(f.LargeurImprimable * f.RapportX));
        // Stored margins count from the paper's edge, and the device's unprintable border already
        // covers part of them. A margin of 118 dots with a border of 100 leaves 18 to add; with a
        // border of 150 it leaves 0, never a negative margin.
        const auto moins = [](qint32 marge, qint32 decalage) { return decalage >= marge ? 0 : marge - decalage; };
        FixeMarges(moins(gauche, f.DecalageGauche), moins(haut, f.DecalageHaut), moins(droite, f.BordDroit),
            moins(bas, f.BordBas));
    }
} // namespace

// The entry reads "name,driver,port". Missing parts come back as empty text, so a profile without
// a default printer yields an Imprimante with three empty fields.
Imprimante ImprimanteParDefaut()
{
    const QStringList parties = litWinIni(SectionWindows, CleDevice, QStringLiteral(",,,")).split(QLatin1Char(','));
    return { parties.value(0).trimmed(), parties.value(1).trimmed(), parties.value(2).trimmed() };
}

// Rebuilds the printer list of the profile from the queues given, then adds the program's own PDF
// printer and chooses the default device.
void EnregistreImprimantes(const QList<InfoImprimante>& files, const QString& parDefaut)
{
    // Giving neither key nor value removes the whole section, so printers that no longer exist do
    // not linger beside the ones written below.
    win::WriteProfileString(SectionDevices, std::nullopt, std::nullopt);
    QString device;
    for (const InfoImprimante& f : files) {
        // Commas separate the fields of these entries, so a name holding one could not be split
        // back by ImprimanteParDefaut.
        if (f.nom.isEmpty() || f.nom.contains(QLatin1Char(','))) continue;
        // This name is reserved for the program's own printer, written after the loop; a system
        // queue with the same name in any case would be confused with it.
        if (f.nom.compare(NomPdfDuProgramme, Qt::CaseInsensitive) == 0) continue;
        QString modele = f.modele.simplified().replace(QLatin1Char(','), QLatin1Char(' '));
        if (modele.isEmpty()) modele = QStringLiteral("CUPS");
        // A queue "Bureau" of model "HP Laser" is stored as "HP Laser,Bureau:", and as the default
        // device it becomes "Bureau,HP Laser,Bureau:".
        const QString valeur = modele + QLatin1Char(',') + f.nom + QLatin1Char(':');
        win::WriteProfileString(SectionDevices, f.nom, valeur);
        // The first printer kept serves as a provisional default and is replaced when the
        // requested one comes up. It therefore remains when the requested one was skipped or is
        // not in the list.
        if (f.nom == parDefaut || device.isEmpty()) device = f.nom + QLatin1Char(',') + valeur;
    }
    const Imprimante pdf = ImprimantePdfDuProgramme();
    const QString valeurPdf = pdf.Pilote + QLatin1Char(',') + pdf.Port;
    win::WriteProfileString(SectionDevices, pdf.Nom, valeurPdf);
    if (device.isEmpty()) device = pdf.Nom + QLatin1Char(',') + valeurPdf;
    win::WriteProfileString(SectionWindows, CleDevice, device.isEmpty() ? std::nullopt : std::optional<QString>(device));
}

Imprimante ImprimantePdfDuProgramme()
{
    // The port ends with a colon like those of the other entries, because MargesImprimante cuts
    // the last character to find the printer's section.
    return { NomPdfDuProgramme, PilotePdfDuProgramme, NomPdfDuProgramme + QLatin1Char(':') };
}

bool ImprimanteCouranteEstPdfDuProgramme()
{
    // Until a job sets it up, no current printer means the default one.
    const Imprimante& courante = etat().Courante;
    const QString nom = courante.vide() ? ImprimanteParDefaut().Nom : courante.Nom;
    return nom.compare(NomPdfDuProgramme, Qt::CaseInsensitive) == 0;
}

QString MessageFichierPdfNonEcrit(const QString& fichier)
{
    return QStringLiteral(
        "!#Le document PDF n'a pu être écrit dans le fichier@\"%1\".@@Vérifiez que son dossier "
        "existe et accepte l'écriture, et qu'il reste de la place sur le disque.")
        .arg(win::cheminPourUtilisateur(fichier));
}

// Builds the full path proposed for a PDF from the job's title and the day: "Facture 12/3" becomes
// "Facture 12-3", followed by the day and the extension, in the user's documents folder.
QString FichierPdfPropose(const QString& titre, const QDate& jour)
{
    QString nom;
    for (const QChar c : titre.left(LongueurTitreFichier))
        nom += c.unicode() < 0x20 || CaracteresInterdits.contains(c) ? QChar(u'-') : c;
    // Control characters have already become dashes, so this only trims the ends and reduces inner
    // runs of blanks to one.
    nom = nom.simplified();
    // A name ending in a point or a blank is not one on every disk; one starting with a point is hidden.
    while (nom.endsWith(u'.') || nom.endsWith(u' ')) nom.chop(1);
    while (nom.startsWith(u'.') || nom.startsWith(u' ')) nom.remove(0, 1);
    // The whole name within the 255 bytes a file name may take.
    while (nom.toUtf8().size() > OctetsTitreFichier) nom.chop(nom.back().isLowSurrogate() ? 2 : 1);
    // A title that was blank or made only of points has been emptied by the trimming above and
    // needs a name of its own.
    if (nom.isEmpty()) nom = QStringLiteral("Edition");
    nom += QLatin1Char(' ') + jour.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".pdf");
    return QDir(win::dossierDocuments()).filePath(nom);
}

Imprimante ImprimanteNommee(const QString& nomEtPort)
{
    // Splitting at the last comma leaves earlier commas in the name; text without a comma is taken
    // as a name alone.
    const int virgule = nomEtPort.lastIndexOf(QLatin1Char(','));
    const QString nom = (virgule >= 0 ? nomEtPort.left(virgule) : nomEtPort).trimmed();
    const QStringList entree = litWinIni(SectionDevices, nom).split(QLatin1Char(','));
    // A registered printer takes its driver and port from the profile, whatever port the text
    // gave. Without a usable entry the driver stays empty and the text's port is kept.
    if (entree.size() < 2) return { nom, QString(), virgule >= 0 ? nomEtPort.mid(virgule + 1).trimmed() : QString() };
    return { nom, entree.value(0).trimmed(), entree.value(1).trimmed() };
}

// Returns at least four values in millimetres, in the order appliqueMarges reads them: left, top,
// right, bottom. Missing ones count as 0.
QList<double> MargesImprimante(const Imprimante& imprimante)
{
    // The section name drops the port's final colon: printer "Bureau" on port "Bureau:" is looked
    // up under "Bureau,Bureau".
    const QString section = imprimante.Nom + QLatin1Char(',') + imprimante.Port.left(imprimante.Port.size() - 1);
    QList<double> marges;
    for (const QString& v : litWinIni(section, CleMarges).split(QLatin1Char(','))) marges << vb::Val(v);
    while (marges.size() < 4) marges << 0;
    return marges;
}

// Rounds to the nearest dot: 5 mm at 600 dots per inch is 118.11, hence 118.
qint32 MillimetresEnPoints(double millimetres, int pointsParPouce)
{
    return static_cast<qint32>(std::lround(millimetres * pointsParPouce / MillimetresParPouce));
}

// Turns decimal character codes separated by blanks into the characters to send: "27 69" gives the
// escape character followed by "E". Codes outside 0 to 255 are left out.
QString ConvertitSequence(const QString& codes)
{
    QString resultat;
    for (const QString& c : codes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int code = static_cast<int>(vb::Val(c));
        if (code >= 0 && code <= 0xFF) resultat += QChar(code);
    }
    return resultat;
}

// Maps the usual Windows faces to the Liberation families, ignoring case and outer blanks. A name
// it does not know is returned exactly as received.
QString FaceConnue(const QString& nom)
{
    const QString n = nom.trimmed().toLower();
    if (n == u"arial" || n == u"helvetica" || n == u"tahoma") return QStringLiteral("Liberation Sans");
    if (n == u"times" || n == u"times new roman") return QStringLiteral("Liberation Serif");
    if (n == u"courier" || n == u"courier new") return QStringLiteral("Liberation Mono");
    return nom;
}

QStringList FacesEcran()
{
    return { QStringLiteral("Arial"), QStringLiteral("Courier"), QStringLiteral("Courier New"), QStringLiteral("Helvetica"),
        QStringLiteral("Tahoma"), QStringLiteral("Times New Roman") };
}

// Reads the geometry of the current device into Format and zeroes the margins, so the margins must
// be applied again after each call. Without a device, Format goes back to its defaults.
void MesurePage()
{
    Etat& e = etat();
    if (!e.DCImpression) {
        e.Format = FormatPage {};
        return;
    }
    const MesuresPeripherique m = e.DCImpression->mesures();
    FormatPage& f = e.Format;
    f.RapportX = static_cast<float>(PointsParPouceEcran) / static_cast<float>(m.pointsParPouceX);
    f.RapportY = static_cast<float>(PointsParPouceEcran) / static_cast<float>(m.pointsParPouceY);
    f.LargeurPhysique = m.largeurPhysique;
    f.HauteurPhysique = m.hauteurPhysique;
    f.LargeurImprimable = m.largeurImprimable;
    f.HauteurImprimable = m.hauteurImprimable;
    f.DecalageGauche = m.decalageGauche;
    f.DecalageHaut = m.decalageHaut;
    // The right border is what the left offset and the printable width leave of the sheet: 4960 -
    // 100 - 4760 gives 100 dots.
    f.BordDroit = m.largeurPhysique - m.decalageGauche - m.largeurImprimable;
    f.BordBas = m.hauteurPhysique - m.decalageHaut - m.hauteurImprimable;
    f.MargeGauchePage = f.MargeHautPage = f.MargeDroitePage = f.MargeBasPage = 0;
    f.MargeGaucheBlocs = f.MargeHautBlocs = 0;
}

// Takes margins in device dots, counted from the printable area and not from the paper's edge. The
// block margins are the same left and top values in screen units.
void FixeMarges(qint32 gauche, qint32 haut, qint32 droite, qint32 bas)
{
    FormatPage& f = etat().Format;
    f.MargeGauchePage = gauche;
    f.MargeHautPage = haut;
    f.MargeDroitePage = droite;
    f.MargeBasPage = bas;
    f.MargeGaucheBlocs = static_cast<qint32>(std::lround(gauche * f.RapportX));
    f.MargeHautBlocs = static_cast<qint32>(std::lround(haut * f.RapportY));
    // Starting from the physical size keeps a second call from shrinking the area twice. With 4960
    // dots, borders of 100 and margins of 18 on both sides, 4724 remain.
    f.LargeurImprimable = f.LargeurPhysique - f.DecalageGauche - gauche - f.BordDroit - droite;
    f.HauteurImprimable = f.HauteurPhysique - f.DecalageHaut - haut - f.BordBas - bas;
}

void ChargeListeFontes()
{
    Etat& e = etat();
    QList<EntreeFonte> liste;
    QSet<QString> connues;
    const auto ajoute = [&](const QStringList& noms, bool imprimante) {
        for (const QString& nom : noms)
            if (!connues.contains(nom)) {
                connues.insert(nom);
                liste.append({ nom, imprimante });
            }
    };
    // Screen faces go first and a name is taken once, so a face the device also offers stays
    // marked as a screen one.
    ajoute(FacesEcran(), false);
    if (e.DCImpression) ajoute(e.DCImpression->fontes(), true);
    // The same fonts as the job before's (a run's next job): the list and its index stay.
    if (liste != e.ListeFontes) e.ListeFontes = std::move(liste);
}

// Prepares the device, page geometry, fonts and scales for the current job. False means the job
// cannot start; DebutImpression then answers -1, and ChangeImprimante interrupts the job.
bool InitImprimante()
{
    Etat& e = etat();
    if (e.Courante.vide()) e.Courante = imprimanteParDefautDuTravail(e);
    if (e.Travail.Essai) LibereImprimante();
    const QString sortie = e.Travail.ModeSortie;
    const bool paysage = e.Orientation != 0;
    if (e.SortiePDF && e.DocumentSerie) {
        // A later job of a run writing the run's file: its pages go on in the run's document.
        e.DCImpression = std::move(e.DocumentSerie);
        // Marking the document open makes DebutDocument return at once, so the job's pages
        // continue the run's document instead of starting a new one.
        e.DocumentOuvert = true;
    } else if (e.SortieMail || e.SortiePDF) {
        e.DCImpression = e.fabrique().cree({ GenreSortie::Pdf, QString(), paysage });
        if (!e.DCImpression) {
            core::MsgBoite(QStringLiteral("!Erreur de driver PDF : le générateur de documents PDF n'est pas disponible."));
            return false;
        }
    } else if (sortie == QLatin1String("T")) {
        if (!DebutFax()) return false;
        e.DCImpression = e.fabrique().cree({ GenreSortie::Telecopie, e.Courante.Nom, paysage });
    } else if (ImprimanteCouranteEstPdfDuProgramme()) {
        // The pages are laid out, and shown in the preview, as the PDF file will have them.
        e.DCImpression = e.fabrique().cree({ GenreSortie::Pdf, QString(), paysage });
    } else if (!e.Courante.Nom.isEmpty()) {
        const GenreSortie genre = sortie == QLatin1String("T") ? GenreSortie::Telecopie : GenreSortie::Imprimante;
        e.DCImpression = e.fabrique().cree({ genre, e.Courante.Nom, paysage });
    }
    // Measuring comes first because the margins are worked out from the borders and ratios it
    // sets, and it would reset margins applied earlier.
    MesurePage();
    appliqueMarges(e);
    if (sortie == QLatin1String("R")) {
        // Raw text output is driven by the printer's own control sequences, so without them the
        // job is refused before anything is sent.
        if (!sequencesPresentes(e)) {
            core::MsgBoite(QStringLiteral("!#Vous n'avez pas défini les séquences de conversion en@mode texte pour cette "
                                          "imprimante...@@Vous devez définir ces séquences en utilisant l'option@\"Imprimantes\", "
                                          "puis en cliquant sur le bouton \"Rapide\".@@Nous vous rappelons que ces séquences "
                                          "sont fournies@par le constructeur de votre imprimante."),
                e.Courante.Nom);
            return false;
        }
        chargeSequences(e);
    }
    ChargeListeFontes();
    e.LargeurSortie = e.Format.LargeurEcran;
    e.HauteurSortie = static_cast<int>(std::lround(e.Format.HauteurImprimable * e.Format.RapportY));
    e.FacteurX = e.FacteurY = 1;
    // Only careful printing and fax insist on a device here. A preview without a printer goes on
    // with the fixed page set by appliqueMarges.
    if (!e.DCImpression && (sortie == QLatin1String("I") || sortie == QLatin1String("T"))) {
        // Said, not silent: the user would otherwise see nothing happen.
        core::MsgBoite(e.Courante.Nom.isEmpty() ? MessageSansImprimante
                                                : QStringLiteral("!#L'imprimante \"%1\" n'est pas disponible.").arg(e.Courante.Nom),
            QStringLiteral("Impression"));
        return false;
    }
    // The inverse ratios lead from screen units back to device dots: a RapportX of 0.16 gives 6.25
    // dots per unit.
    e.EchelleSortieX = 1 / e.Format.RapportX;
    e.EchelleSortieY = 1 / e.Format.RapportY;
    return true;
}

// Opens the job's document if its output kind needs one. A positive result means opened, 0 that
// nothing had to be opened, and a negative one that opening failed.
int DebutDocument()
{
    Etat& e = etat();
    if (e.DocumentOuvert) return 0;
    e.InterruptionImpression = false;
    e.ArretUtilisateur = false;
    const QString nomDocument = core::programme().TitreApplication + QStringLiteral(" - ") + e.Travail.Titre;
    int resultat = 0;
    if (e.Travail.ModeSortie == QLatin1String("R")) {
        resultat = DebutDocumentTexte(nomDocument);
    } else if (sortieImprimee(e.Travail.ModeSortie) && e.DCImpression) {
        // A mail is written to a temporary file that FermeDocument sends and removes, a PDF job to
        // the file named in the job; real printing has no file.
        e.FichierSortiePDF = e.SortieMail ? NomFichierPDF() : e.SortiePDF ? e.Travail.FichierPDF : QString();
        const QString sortie = e.FichierSortiePDF.isEmpty() ? QString() : win::cheminLinux(e.FichierSortiePDF);
        resultat = e.DCImpression->debutDocument(nomDocument, sortie) ? 1 : -1;
        // PDF and mail failures are reported here with the file's name. For the other kinds the
        // caller only gets the negative result.
        if (resultat < 0 && (e.SortiePDF || e.SortieMail)) {
            signaleFichierPdfNonEcrit(e, e.FichierSortiePDF);
            return resultat;
        }
    } else if (sortieImprimee(e.Travail.ModeSortie)) {
        resultat = -1;
    }
    if (resultat >= 0 && !e.FaxParAppelant) e.services().MontreStatut(legendeStatut(e));
    if (resultat > 0) e.DocumentOuvert = true;
    return resultat;
}

// Ends the job's document in one of three ways: handed over to the run, closed as raw text, or
// finished or abandoned on the device. The result is 1 when it was kept or completed, and 0
// otherwise for a device or raw text document.
int FermeDocument()
{
    Etat& e = etat();
    const bool ouvert = e.DocumentOuvert;
    e.DocumentOuvert = false;
    // The page's surface belongs to the device, so the pointer must go before the device is
    // finished or moved away.
    oublieSurface(e);
    int resultat = 0;
    bool nonEcrit = false;
    if (ouvert && e.SortiePDF && e.SeriesOuvertes > 0 && e.DCImpression) {
        // A job of a run writing a PDF file: the run's next jobs add their pages to the same
        // document, which the run's end closes. Kept whole from a job that ended whole.
        if (!e.InterruptionImpression) e.DocumentSerieGarde = true;
        // Moving the device out leaves DCImpression empty, so the LibereImprimante call in
        // FinImpression does not destroy the document the next job will continue.
        e.DocumentSerie = std::move(e.DCImpression);
        // prepareSortiePdf compares this name with the next job's file to decide whether that job
        // continues the document or ends it.
        e.FichierDocumentSerie = e.Travail.FichierPDF;
        resultat = 1;
    } else if (ouvert && e.Travail.ModeSortie == QLatin1String("R")) {
        resultat = FinDocumentTexte(e.InterruptionImpression) ? 1 : 0;
    } else if (ouvert && e.DCImpression) {
        if (e.InterruptionImpression)
            e.DCImpression->abandonne();
        else
            resultat = e.DCImpression->finDocument() ? 1 : 0;
        // An interrupted job also leaves the result at 0, but its file was abandoned on purpose
        // and must not be reported as a write failure.
        nonEcrit = resultat == 0 && !e.InterruptionImpression && (e.SortiePDF || e.SortieMail);
    }
    if (e.Travail.ModeSortie == QLatin1String("T")) {
        FinFax(e.InterruptionImpression);
        if (!e.FaxParAppelant) FinImprimanteFax();
    }
    // The status goes before the message below, so the failure is not announced while the window
    // still shows a job in progress.
    FermeStatutTravail();
    if (nonEcrit) signaleFichierPdfNonEcrit(e, e.FichierSortiePDF);
    // The flag is copied because the next line clears it, and the mail step still has to know
    // whether the job was interrupted.
    const bool abandonne = e.InterruptionImpression;
    e.InterruptionImpression = false;
    if (e.SortieMail && !e.FichierSortiePDF.isEmpty()) {
        // A mail leaves only for an edition with content, not interrupted and completely written.
        // The file is deleted right after, so EnvoieFichierMail must have taken what it needs by
        // the time it returns.
        if (!e.EditionVide && !abandonne && resultat > 0) e.services().EnvoieFichierMail(e.FichierSortiePDF, e.Travail);
        QFile::remove(win::cheminLinux(e.FichierSortiePDF));
    }
    return resultat;
}

bool FermeDocumentSerie()
{
    Etat& e = etat();
    // The shared state is emptied before the document is ended, so whatever the outcome no later
    // job can pick it up. The device is destroyed when this method returns.
    const std::unique_ptr<Peripherique> document = std::move(e.DocumentSerie);
    const QString fichier = std::exchange(e.FichierDocumentSerie, QString());
    const bool garde = std::exchange(e.DocumentSerieGarde, false);
    if (!document) return true;
    // No job of the run ended whole, so there is nothing to write, and that is no failure. One
    // whole job is enough to have the document written, even if a later one was interrupted.
    if (!garde) {
        document->abandonne();
        return true;
    }
    if (document->finDocument()) return true;
    signaleFichierPdfNonEcrit(e, fichier);
    return false;
}

bool DocumentSerieOuvert()
{
    return etat().DocumentSerie != nullptr;
}

void LibereImprimante()
{
    Etat& e = etat();
    oublieSurface(e);
    e.DCImpression.reset();
    e.Orientation = 0;
}

// Moves a running job to another printer: ends the current page and document, releases the device,
// then sets up the new one and reopens a document if the output kind needs it.
void ChangeImprimante(const QString& imprimante, bool effaceArret)
{
    Etat& e = etat();
    const QString sortie = e.Travail.ModeSortie;
    // These outputs do not go to the selected printer, so a change requested by the edition has no
    // effect on them.
    if (e.SortieMail || e.SortiePDF || sortie == QLatin1String("E") || sortie == QLatin1String("V")
        || sortie == QLatin1String("X"))
        return;
    FinPageCourante();
    if (e.ModeAnalyse) return;
    if (e.EnregistrementPages && e.Pages) e.ImprimantesEnregistrees.append({ e.Pages->pages(), imprimante });
    // Must precede FermeDocument, which abandons the pages already produced when the job is marked
    // as interrupted.
    if (effaceArret) e.InterruptionImpression = false;
    if (sortieImprimee(sortie)) FermeDocument();
    LibereImprimante();
    // A printer the list does not hold leaves the job on the current one.
    SelectionneImprimanteListe(imprimante);
    // The new printer's mode may switch the job between careful and raw printing, which is why the
    // test below reads the output kind again instead of using the copy taken at the start.
    AppliqueModeImprimante(e.Travail);
    if (InitImprimante() && (!sortieImprimee(e.Travail.ModeSortie) || DebutDocument() >= 0)) return;
    core::MsgBoite(QStringLiteral("!#L'imprimante \"%1\" ne peut être initialisée.").arg(imprimante),
        QStringLiteral("Nouvelle Imprimante"));
    // FermeDocument and DebutDocument both clear this flag, so it is set last; it stops the
    // remaining copies in produitEdition.
    e.InterruptionImpression = true;
}

void SelectionneImprimante(const QString& imprimante)
{
    ChangeImprimante(imprimante, true);
}

// The program's own "PDF" printer matches too, which is why imprimeEdition also asks
// ImprimanteCouranteEstPdfDuProgramme before refusing a job.
bool ImprimantePDF()
{
    const QString& nom = etat().Courante.Nom;
    return nom == u"Amyuni PDF Converter" || nom == u"Amyuni Document Converter" || nom == u"QOR PDF Printer Driver"
        || nom == u"Pilote PDF QOR" || nom.contains(QLatin1String("PDF"), Qt::CaseInsensitive);
}

// Creates an empty file with a unique name in the program's temporary folder and returns its path,
// or empty text when the folder or the file cannot be created.
QString NouveauFichierTemporaire(const QString& prefixe, const QString& extension)
{
    const QString dossier = QDir(win::cheminLinux(win::GetTempPath())).filePath(QStringLiteral("vurezo-impression"));
    if (!QDir().mkpath(dossier)) return {};
    // Restricts the folder to its owner, as it receives documents waiting to be mailed.
    QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QTemporaryFile f(QDir(dossier).filePath(prefixe + QStringLiteral("XXXXXX.") + extension));
    // Without this the file would vanish with the local object on return; deleting it is left to
    // the caller.
    f.setAutoRemove(false);
    if (!f.open()) return {};
    return f.fileName();
}

QString NomFichierPDF()
{
    return NouveauFichierTemporaire(QStringLiteral("PDF"), QStringLiteral("PDF"));
}

} // namespace print
