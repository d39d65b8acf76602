#include "print/impression.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/voisins.h"
#include "platform/vb/erreur.h"
#include "print/defauts.h"
#include "print/fax.h"
#include "print/etat.h"
#include "print/imprimante.h"
#include "print/moteurscript.h"
#include "print/page.h"
#include "print/pagesedition.h"
#include "print/deroulement.h"
#include "print/exportedition.h"
#include "print/textebrut.h"

#include <QCoreApplication>
#include <QDate>
#include <QTimer>
#include <utility>

namespace print {

namespace {
    const QString SectionModes = QStringLiteral("Modes Imprimantes");
    const QString ModeAuto = QStringLiteral("AUTO");
    const QString SortiesConnues = QStringLiteral("EIRATVMPX");
    const QStringList CodesMarqueurs { QStringLiteral("CORR"), QStringLiteral("IMGF"), QStringLiteral("RTF"),
        QStringLiteral("RTFD"), QStringLiteral("RTFP") };
    const QString TitreEnregistrePDF = QStringLiteral("Enregistrer l'édition sous");

    bool est(const QString& sortie, QChar genre)
    {
        return sortie.size() == 1 && sortie[0] == genre;
    }

    QStringList marqueurs()
    {
        QStringList m;
        for (const QString& code : CodesMarqueurs) m << QChar(0) + code + QChar(0);
        return m;
    }

    // The conversion rate of a job that gives none: the franc's, for a company in francs only.
    void coursParDefaut(TravailImpression& t)
    {
        const core::DossierOuvert& d = core::dossier();
        if (t.Cours == 0 && !d.MultiDevise && d.MonnaieDossier == QLatin1String("F")) {
            t.Cours = core::TauxEuroDefaut();
            t.CoursDiviseur = true;
        }
    }

    // The name proposed for the file of the next PDF job, which then always asks it (an edition
    // printed on the program's own PDF printer); empty otherwise.
    QString& pdfPropose()
    {
        static QString propose;
        return propose;
    }

    // The file box cancelled: nothing is printed, and a run of jobs stops there rather than ask
    // again for each of its jobs.
    bool refusePdf(Etat& e)
    {
        if (e.SeriesOuvertes > 0) e.ArretUtilisateur = true;
        return false;
    }

    // Kinds M and P: careful printing into a PDF file, asking what the job lacks. False when the
    // user cancelled.
    bool prepareSortiePdf(Etat& e)
    {
        TravailImpression& t = e.Travail;
        if (est(t.ModeSortie, sortie::Mail)) {
            e.SortieMail = true;
            t.ModeSortie = QString(sortie::Imprimante);
            if (t.DestinatairesMail.trimmed().isEmpty() && !e.services().SaisieAdresseMail(t.DestinatairesMail))
                return false;
        } else if (est(t.ModeSortie, sortie::Pdf)) {
            e.SortiePDF = true;
            t.ModeSortie = QString(sortie::Imprimante);
            if (e.DocumentSerie) {
                // A later job of a run: it adds its pages to the run's document, unless it names
                // another file, which ends that document here.
                if (t.FichierPDF.trimmed().isEmpty() || t.FichierPDF == e.FichierDocumentSerie) {
                    pdfPropose().clear();
                    t.FichierPDF = e.FichierDocumentSerie;
                    return true;
                }
                // The run's document that cannot be written stops the run (said once).
                if (!FermeDocumentSerie()) return false;
            }
            if (!pdfPropose().isEmpty()) {
                t.FichierPDF = std::exchange(pdfPropose(), QString());
                if (!e.services().DemandeFichierPDF(t.FichierPDF, TitreEnregistrePDF)) return refusePdf(e);
            } else {
                if (t.FichierPDF.trimmed().isEmpty()) t.FichierPDF = e.DernierFichierPDF;
                if (t.FichierPDF.trimmed().isEmpty() && !e.services().DemandeFichierPDF(t.FichierPDF, TitreEnregistrePDF))
                    return refusePdf(e);
            }
            e.DernierFichierPDF = t.FichierPDF;
        }
        return true;
    }

    // The edition's orientation from its settings, read once for the jobs of a run of one edition.
    int orientationEdition(Etat& e)
    {
        const QString& edition = e.Travail.TypeEdition;
        if (e.SeriesOuvertes > 0 && !edition.isEmpty() && e.OrientationSerieEdition == edition) return e.OrientationSerie;
        const int orientation = e.services().OrientationEdition(edition);
        if (e.SeriesOuvertes > 0) {
            e.OrientationSerieEdition = edition;
            e.OrientationSerie = orientation;
        }
        return orientation;
    }

    int debutImpression(Etat& e, TravailImpression& travail)
    {
        e.Marqueurs = marqueurs();
        AppliqueModeImprimante(travail);
        if (travail.Exemplaires < 1) travail.Exemplaires = 1;
        if (travail.PremierePage < 1) travail.PremierePage = 1;
        e.ExemplaireCourant = 1;
        travail.ModeSortie = QString(NormaliseSortie(travail.ModeSortie));
        // The engine's copy is made before anything can fail, so that FinImpression ends this job.
        e.Travail = travail;
        if (est(travail.ModeSortie, sortie::Telecopie)) {
            // The fax printer is made ready for the job, or was for its batch; when it cannot
            // be, the job is refused before the recipient is asked and nothing is queued.
            if (e.FaxParAppelant ? !e.LotFaxPret : !PrepareImprimanteFax()) {
                RefuseFax(ModeFax());
                return -1;
            }
            if (e.FaxParAppelant)
                e.services().TelecopieDuLot(travail);
            else if (!e.services().SaisieTelecopie(travail))
                return -1;
        }
        e.Travail = travail;
        if (!travail.SourceAutre.isEmpty()) e.Travail.Source = nullptr;
        pdfPropose().clear();
        if ((est(travail.ModeSortie, sortie::Imprimante) || est(travail.ModeSortie, sortie::Rapide))
            && ImprimanteCouranteEstPdfDuProgramme()) {
            // The program's own PDF printer: a PDF file, whose name the user confirms.
            e.Travail.ModeSortie = QString(sortie::Pdf);
            pdfPropose() = FichierPdfPropose(travail.Titre, QDate::currentDate());
        }
        e.InterruptionImpression = false;
        e.ArretUtilisateur = false;
        e.EditionVide = true;
        e.Page = 0;
        e.PageOuverte = false;
        e.SortieAvantPageDebut.clear();
        // A job of an open run keeps the script compiled for the one before: the same model's.
        if (e.SeriesOuvertes > 0)
            script::OublieSignalements();
        else
            script::OublieScriptCompile();
        if (e.Travail.Source) e.Travail.Source->FixeEditionEnCours(true);
        coursParDefaut(e.Travail);
        if (!e.ModeAnalyse) {
            e.Orientation = orientationEdition(e);
            if (!prepareSortiePdf(e)) return -1;
            if (!InitImprimante()) return -1;
            if (est(e.Travail.ModeSortie, sortie::Archive))
                e.services().MontreStatut(QStringLiteral("Sauvegarde du document")
                    + (e.Travail.Titre.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(e.Travail.Titre))
                    + QStringLiteral(" sur l'imprimante \"%1 (%2)\"").arg(e.Courante.Nom, e.Courante.Port));
            // A preview the engine produces from its model alone, with no window or list behind
            // it, can be produced again on another output (the preview's print and save).
            const TravailImpression& t = e.Travail;
            e.EditionRejouable = est(t.ModeSortie, sortie::Apercu) && !t.Proprietaire && !t.Source && !t.Essai;
            if (est(e.Travail.ModeSortie, sortie::Apercu)) {
                e.services().Apercu(ExemplaireDebute);
                // The preview shows from its first page on: until then the print dialog in its
                // printing state lets the user stop a script that never gets there.
                e.services().MontreStatut(QStringLiteral("Préparation de l'aperçu")
                    + (e.Travail.Titre.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(e.Travail.Titre)));
            }
            if (est(e.Travail.ModeSortie, sortie::Export)) CommenceDocumentExport(e.Travail);
            SignaleProprietaire(ImpressionDebutee);
        }
        e.ImprimanteGardee = e.Courante;
        return 0;
    }

    bool produitEdition(Etat& e, TravailImpression& travail)
    {
        const bool autreEnCours = e.ImpressionEnCours;
        const int debut = DebutImpression(travail);
        if (autreEnCours) return false;
        bool complet = false;
        if (debut == 0) {
            int numero = e.Travail.NumEdition;
            if (!e.services().PrepareEdition(e.Travail, numero) && PrepareSortieTexte()) {
                for (int n = 1; n <= e.Travail.Exemplaires && !e.InterruptionImpression; ++n) {
                    e.ExemplaireCourant = n;
                    ImprimeExemplaire();
                }
                complet = !e.InterruptionImpression;
            }
        }
        FinImpression();
        if (e.EchecSortie) complet = false;
        return complet;
    }

    // The job from start to end; true when its copies all ran.
    bool imprimeEdition(TravailImpression& travail)
    {
        Etat& e = etat();
        ContexteImpression contexte;
        if (!e.rappels().CrochetDebutImpression(travail, contexte)) return false;
        const QChar genre = NormaliseSortie(travail.ModeSortie);
        // A PDF printer of the system makes only PDF files (an analysis prints nothing). The
        // program's own PDF printer, the current one of a computer without printers, prints into
        // a file (DebutImpression) and keeps its previews.
        if (genre != sortie::Pdf && genre != sortie::Analyse && ImprimantePDF()
            && !ImprimanteCouranteEstPdfDuProgramme()) {
            core::MsgBoite(QStringLiteral("!L'imprimante sélectionnée par défaut ne permet@pas l'édition du document "
                                          "souhaité.@Veuillez sélectionner une autre imprimante."));
            return false;
        }
        if (genre == sortie::Archive) {
            const bool archive = e.services().ArchiveEdition(travail);
            e.rappels().CrochetFinImpression(contexte);
            return archive;
        }
        const bool complet = produitEdition(e, travail);
        e.rappels().CrochetFinImpression(contexte);
        return complet;
    }
} // namespace

bool MoteurImpression::ImprimeEdition(TravailImpression& travail)
{
    const bool imprime = imprimeEdition(travail);
    // A list print asked for is over, whether or not the job started.
    if (!etat().ImpressionEnCours) etat().ListeEnCours = false;
    return imprime;
}

MoteurImpression& moteurImpression()
{
    return etat().moteur();
}

MoteurImpression* installeMoteurImpression(MoteurImpression* moteur)
{
    MoteurImpression* avant = etat().Moteur;
    etat().Moteur = moteur;
    return avant;
}

bool& impressionListeEnCours()
{
    return etat().ListeEnCours;
}

QChar NormaliseSortie(const QString& sortie)
{
    const QString s = sortie.trimmed().toUpper();
    if (s.size() == 1 && SortiesConnues.contains(s[0])) return s[0];
    return sortie::Apercu;
}

void AppliqueModeImprimante(TravailImpression& travail)
{
    const QString& nom = etat().Courante.Nom;
    if (nom.isEmpty()) return;
    QString mode = core::LitIni(SectionModes, nom).trimmed().toUpper();
    if (mode.isEmpty()) {
        core::EcritIni(SectionModes, nom, vb::Variant(QStringLiteral("Auto")));
        mode = ModeAuto;
    }
    if (mode == ModeAuto) return;
    // The mode chooses how the printer prints a job shown or printed on it (a preview becomes a
    // print); what goes elsewhere (a PDF, a mail, a fax, an export, the library, an analysis)
    // stays as asked, or it would end on paper.
    const QChar genre = NormaliseSortie(travail.ModeSortie);
    if (genre != sortie::Imprimante && genre != sortie::Rapide && genre != sortie::Apercu) return;
    if (mode[0] == sortie::Imprimante || mode[0] == sortie::Rapide) travail.ModeSortie = QString(mode[0]);
}

void ImprimeEdition(TravailImpression& travail)
{
    imprimeEdition(travail);
}

bool ProduitEdition(TravailImpression& travail)
{
    return produitEdition(etat(), travail);
}

int DebutImpression(TravailImpression& travail)
{
    Etat& e = etat();
    if (e.ImpressionEnCours) {
        core::MsgBoite(QStringLiteral("!#Une impression est déjà en cours..."), QStringLiteral("Impossible !"));
        return -1;
    }
    e.ImpressionEnCours = true;
    e.EchecSortie = false;
    try {
        return debutImpression(e, travail);
    } catch (const vb::Erreur& erreur) {
        core::MsgBoite(QStringLiteral("!#Initialisation de l'impression impossible@") + erreur.description(),
            QStringLiteral("Erreur"));
        e.InterruptionImpression = true;
        return erreur.numero();
    }
}

void ImprimeExemplaire()
{
    Etat& e = etat();
    TravailImpression& t = e.Travail;
    e.services().InitScript(t.Essai);
    e.services().VariablesSysteme(t, e.ExemplaireCourant, t.PremierePage);
    e.Page = t.PremierePage;
    e.PageOuverte = false;
    DebutExemplaire();
    SignaleProprietaire(ExemplaireDebute);
    const auto produit = [&e, &t] {
        if (t.PageDebut > e.Page) {
            e.SortieAvantPageDebut = t.ModeSortie;
            t.ModeSortie = QString(sortie::Analyse);
        }
        if (!t.FichierRestaure.isEmpty())
            RejoueFichierPages(t.FichierRestaure);
        else if (!t.SansScript && e.services().EvalueScript(t.Script) != 0)
            e.InterruptionImpression = true;
        if (!e.InterruptionImpression) {
            FinPage();
            FinPageCourante();
        }
        if (!e.SortieAvantPageDebut.isEmpty()) {
            t.ModeSortie = e.SortieAvantPageDebut;
            e.SortieAvantPageDebut.clear();
        }
    };
    // "NbPages" on a direct output: the copy is recorded, then drawn with its number known.
    if (t.FichierRestaure.isEmpty() && !e.ModeAnalyse && script::RejouePourNbPages(NormaliseSortie(t.ModeSortie), EditionNommeNbPages()))
        ImprimeCopieEnregistree(produit);
    else
        produit();
    SignaleProprietaire(ExemplaireTermine);
    e.Courante = e.ImprimanteGardee;
}

void FinImpression()
{
    Etat& e = etat();
    TravailImpression& t = e.Travail;
    if (!e.InterruptionImpression) {
        FinPage();
        FinPageCourante();
    }
    const QChar genre = NormaliseSortie(t.ModeSortie);
    const bool apercu = genre == sortie::Apercu;
    if (genre == sortie::Imprimante || genre == sortie::Rapide || genre == sortie::Telecopie
        || genre == sortie::Archive)
        FermeDocument();
    else if (apercu && !e.InterruptionImpression)
        e.services().Apercu(ExemplaireTermine);
    if (apercu) e.services().FermeStatut();
    if (!apercu) e.EditionRejouable = false;
    e.Texte.vide();
    if (!t.Essai && !apercu) LibereImprimante();
    SignaleProprietaire(ImpressionTerminee);
    e.ImpressionEnCours = false;
    e.ListeEnCours = false;
    if (!e.ModeAnalyse && !t.Essai) e.services().LibereVariablesGlobales();
    if (e.SeriesOuvertes > 0) ReposeRequetesSerie();
    if (t.Source) t.Source->FixeEditionEnCours(false);
    e.SortieMail = false;
    e.SortiePDF = false;
    if (genre == sortie::Export) e.services().ExporteEdition(t);
    core::ecran().PointeurSouris(core::PointeurDefaut);
    // What waited for the end of the job runs once the stack below the job's loop is gone.
    const QList<std::function<void()>> apres = std::exchange(e.ApresFin, {});
    for (const std::function<void()>& action : apres) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QTimer::singleShot(0, application, action);
        else
            action();
    }
}

bool DiffereApresImpression(std::function<void()> action)
{
    Etat& e = etat();
    if (!e.ImpressionEnCours) return false;
    ArreteImpression();
    e.ApresFin << std::move(action);
    return true;
}

void ArreteImpression()
{
    Etat& e = etat();
    e.InterruptionImpression = true;
    e.ArretUtilisateur = true;
    e.EditionRejouable = false;
}

namespace {
    class ArretSurErreur : public core::ServicesVoisins
    {
    public:
        // An error trapped while no job runs must not stop the next one before it starts.
        void ArreteImpression() override
        {
            if (etat().ImpressionEnCours) print::ArreteImpression();
        }
    };
} // namespace

void installeArretSurErreur()
{
    static ArretSurErreur arret;
    core::installeVoisins(&arret);
}

bool ImpressionArretee()
{
    return etat().ArretUtilisateur;
}

SerieEditions::SerieEditions()
{
    ++etat().SeriesOuvertes;
}

SerieEditions::~SerieEditions()
{
    Termine();
}

bool SerieEditions::Termine()
{
    if (!std::exchange(m_ouverte, false)) return true;
    Etat& e = etat();
    if (--e.SeriesOuvertes > 0) return true;
    e.SeriesOuvertes = 0;
    e.OrientationSerieEdition.clear();
    e.ImprimanteSerie.reset();
    e.MargesSerie.reset();
    e.RequetesSerie.clear();
    e.ModeleLuSerie.reset();
    script::OublieScriptCompile();
    // The status closes first: a file that cannot be written is said without it.
    if (std::exchange(e.StatutGarde, false) && !e.ImpressionEnCours) e.services().FermeStatut();
    return FermeDocumentSerie();
}

bool SerieEditionsEnCours()
{
    return etat().SeriesOuvertes > 0;
}

void FermeStatutTravail()
{
    Etat& e = etat();
    if (e.SeriesOuvertes > 0) {
        e.StatutGarde = true;
        return;
    }
    e.services().FermeStatut();
}

void ArchiveEdition(const QString& edition, const QString& script)
{
    Etat& e = etat();
    e.ModeAnalyse = true;
    TravailImpression t;
    t.TypeEdition = edition;
    t.Script = script;
    t.ModeSortie = QString(sortie::Analyse);
    imprimeEdition(t);
    e.ModeAnalyse = false;
}

void OuvreEditionsArchivees()
{
    Etat& e = etat();
    TravailImpression t;
    t.ModeSortie = QString(sortie::Bibliotheque);
    e.services().OuvreBibliotheque(t);
    if (e.ImpressionEnCours) FinImpression();
}

vb::Variant SignaleProprietaire(int code, QList<vb::Variant> args)
{
    ProprietaireImpression* p = etat().Travail.Proprietaire;
    if (!p) return {};
    return p->FROMQORIMPR(code, args);
}

} // namespace print
