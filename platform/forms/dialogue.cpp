/*
 * Shows the file, colour, font and folder dialogs a program asks for and translates between its
 * Windows paths and the Linux paths on disk. CommonDialog copies its properties into a
 * DemandeDialogue, hands it to the current presenter and writes the ReponseDialogue back only once
 * the answer is accepted. The screen presenter opens Qt dialogs, with vueBoite choosing the
 * starting folder and name and cheminRendu converting the result; the script presenter replays
 * prepared answers. Both are reached through one shared slot, so a replacement must be installed
 * before the dialog it is to answer.
 */
#include "platform/forms/dialogue.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include "platform/forms/interne.h"
#include "platform/forms/message.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"

namespace forms {

namespace {
    // The slot is a local static, built on first call, so it can be used at any point of start-up.
    std::unique_ptr<PresentateurDialogues>& courant()
    {
        static std::unique_ptr<PresentateurDialogues> p;
        return p;
    }

    bool estSeparateur(QChar c)
    {
        return c == u'\\' || c == u'/';
    }

    // A path the program gives relative to its current folder: neither a drive nor a root.
    bool estRelatif(const QString& chemin)
    {
        // An empty path counts as relative, so the character tests below have something to read.
        // "notes\a.txt" is relative; "\a.txt" and "C:a.txt" are not.
        if (chemin.isEmpty()) return true;
        if (estSeparateur(chemin.at(0))) return false;
        return !(chemin.size() >= 2 && chemin.at(1) == u':');
    }

    // The user's documents folder, else the home folder.
    QString dossierDocuments()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
        return QDir::homePath();
    }

    // A path of the program as a Linux path; empty when it names a drive this computer lacks.
    QString cheminLinuxPropose(const QString& chemin)
    {
        // Tested before the conversion so that callers can tell a missing drive, which gives an
        // empty result, from a path that merely does not exist yet.
        if (chemin.size() >= 2 && chemin.at(1) == u':' && !win::lecteur(chemin.at(0))) return {};
        return win::cheminLinux(chemin);
    }

    // A Linux path's nearest existing folder: the path itself when it is a folder.
    QString dossierExistant(const QString& chemin)
    {
        // Cleaning drops a trailing slash and resolves "..", so each cut below removes one real
        // folder level. With only /home/u existing, /home/u/a/b becomes /home/u/a, then /home/u.
        QString dossier = QDir::cleanPath(chemin);
        while (!QFileInfo(dossier).isDir()) {
            const qsizetype barre = dossier.lastIndexOf(u'/');
            // Ends the climb when the last slash is the leading one, or when there is none at all;
            // without this the path would be cut to nothing and the loop would not end.
            if (barre <= 0) return QStringLiteral("/");
            dossier.truncate(barre);
        }
        return dossier;
    }

} // namespace

VueBoite vueBoite(const DemandeDialogue& d)
{
    const QString initial = d.dossierInitial.trimmed();
    QString depart = initial.isEmpty() ? QString() : cheminLinuxPropose(initial);
    // Reached both when no initial folder was given and when it lies on a drive this computer
    // lacks.
    if (depart.isEmpty()) depart = dossierDocuments();
    VueBoite vue { dossierExistant(depart), {} };
    const QString fichier = d.fichier.trimmed();
    // A folder box has no name to propose, so any file in the request is ignored.
    if (d.type == DemandeDialogue::Type::Dossier || fichier.isEmpty()) return vue;
    // A relative name is attached to the starting folder as requested, not to the existing folder
    // found above, so that missing levels can still be kept in the name.
    const QString propose = estRelatif(fichier)
        ? win::cheminLinux(depart + u'/' + QString(fichier).replace(u'\\', u'/'))
        : cheminLinuxPropose(fichier);
    if (propose.isEmpty()) {
        // On a drive this computer does not have: the name alone, in the starting folder.
        vue.nom = QString(fichier).replace(u'\\', u'/').section(u'/', -1);
        return vue;
    }
    // A proposal that is itself a folder is opened, and the name stays empty.
    if (QFileInfo(propose).isDir()) {
        vue.dossier = QDir::cleanPath(propose);
        return vue;
    }
    vue.dossier = dossierExistant(QFileInfo(propose).path());
    // Takes the name from the existing folder downwards: for /home/u/Docs/New/r.txt where New does
    // not exist, the box opens in /home/u/Docs and proposes "New/r.txt".
    vue.nom = QDir(vue.dossier).relativeFilePath(QDir::cleanPath(propose));
    return vue;
}

QString cheminRendu(const QString& cheminLinux)
{
    return win::cheminWindows(QDir::cleanPath(cheminLinux)).normalized(QString::NormalizationForm_C);
}

std::unique_ptr<PresentateurDialogues> installePresentateurDialogues(std::unique_ptr<PresentateurDialogues> p)
{
    // Ownership of the former presenter passes to the caller, who can put it back later.
    // Installing null empties the slot, and the next use creates the screen presenter.
    auto ancien = std::move(courant());
    courant() = std::move(p);
    return ancien;
}

PresentateurDialogues& presentateurDialogues()
{
    auto& p = courant();
    if (!p) p = std::make_unique<PresentateurDialoguesEcran>();
    return *p;
}

QString filtreQt(const QString& filtreVb)
{
    const QStringList morceaux = filtreVb.split(QLatin1Char('|'));
    QStringList filtres;
    // Reads the pieces in pairs; a last description without a pattern is dropped.
    // "Texte|*.txt|Images|*.bmp;*.jpg" gives "Texte (*.txt);;Images (*.bmp *.jpg)".
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2) {
        QString motifs = morceaux[i + 1];
        motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtres << QStringLiteral("%1 (%2)").arg(morceaux[i], motifs);
    }
    return filtres.join(QStringLiteral(";;"));
}

ReponseDialogue PresentateurDialoguesEcran::presente(const DemandeDialogue& d)
{
    // The answer starts out cancelled, so each early return below reports a cancellation without
    // setting anything.
    ReponseDialogue r;
    switch (d.type) {
    case DemandeDialogue::Type::Ouvrir:
    case DemandeDialogue::Type::Enregistrer: {
        const VueBoite vue = vueBoite(d);
        QFileDialog dlg(nullptr, d.titre, vue.dossier, filtreQt(d.filtre));
        dlg.setObjectName(QLatin1String(kNomBoiteFichier));
        dlg.setAcceptMode(
            d.type == DemandeDialogue::Type::Ouvrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // An open dialog takes a new file's name too unless its file must exist (a library to
        // archive into is created on its first archive).
        dlg.setFileMode(d.type == DemandeDialogue::Type::Ouvrir && (d.drapeaux & cdlOFNFileMustExist)
                ? QFileDialog::ExistingFile
                : QFileDialog::AnyFile);
        // The overwrite question is asked by the control, in the program's words.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!d.extensionParDefaut.isEmpty()) dlg.setDefaultSuffix(d.extensionParDefaut);
        // Splitting the same string the dialog received gives entries that can be compared with
        // its selected filter as they stand.
        const QStringList filtres = filtreQt(d.filtre).split(QStringLiteral(";;"));
        // The program counts filters from 1, the list from 0. An index outside the list leaves the
        // dialog's own choice.
        if (d.indexFiltre >= 1 && d.indexFiltre <= filtres.size())
            dlg.selectNameFilter(filtres[d.indexFiltre - 1]);
        // A name in a folder yet to be made stays relative to the folder shown, which exists.
        if (!vue.nom.isEmpty())
            dlg.selectFile(vue.nom.contains(u'/') ? vue.nom : vue.dossier + u'/' + vue.nom);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return r;
        r.annule = false;
        r.fichier = cheminRendu(dlg.selectedFiles().first());
        // Back to counting from 1: the second filter, at position 1, gives 2. A filter not found
        // in the list gives -1 + 1 = 0.
        r.indexFiltre = static_cast<int>(filtres.indexOf(dlg.selectedNameFilter())) + 1;
        return r;
    }
    case DemandeDialogue::Type::Couleur: {
        const QColor c = QColorDialog::getColor(couleurQt(d.couleur), nullptr, d.titre);
        // Qt returns an invalid colour when the user cancels.
        if (!c.isValid()) return r;
        r.annule = false;
        r.couleur = couleurVb(c);
        return r;
    }
    case DemandeDialogue::Type::Police: {
        bool ok = false;
        QFont initiale(d.police, static_cast<int>(d.taillePolice));
        initiale.setBold(d.gras);
        initiale.setItalic(d.italique);
        const QFont f = QFontDialog::getFont(&ok, initiale, nullptr, d.titre);
        if (!ok) return r;
        r.annule = false;
        r.police = f.family();
        r.taillePolice = f.pointSizeF();
        r.gras = f.bold();
        r.italique = f.italic();
        return r;
    }
    case DemandeDialogue::Type::Dossier: {
        QFileDialog dlg(nullptr, d.titre, vueBoite(d).dossier);
        dlg.setObjectName(QLatin1String(kNomBoiteDossier));
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly, true);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return r;
        r.annule = false;
        r.fichier = cheminRendu(dlg.selectedFiles().first());
        return r;
    }
    }
    return r;
}

ReponseDialogue PresentateurDialoguesScript::presente(const DemandeDialogue& d)
{
    // Recorded before the script is looked at, so a dialog without a prepared answer still appears
    // in demandes().
    m_demandes.append(d);
    // A default answer has annule set, which also ends the retry loop in CommonDialog::montre once
    // the script runs out.
    if (m_script.isEmpty()) return {};
    return m_script.takeFirst();
}

QString ParcourirDossier(const QString& titre, const QString& dossierInitial)
{
    DemandeDialogue d;
    d.type = DemandeDialogue::Type::Dossier;
    d.titre = titre;
    d.dossierInitial = dossierInitial;
    const ReponseDialogue r = presentateurDialogues().presente(d);
    return r.annule ? QString() : r.fichier;
}

// CommonDialog ---------------------------------------------------------------------------------

QWidget* CommonDialog::creeWidget(QWidget* parent)
{
    // The control shows nothing in its window: its widget has no size and takes no focus, and only
    // gives the base class something to hold.
    auto* w = new QWidget(parent);
    w->setFocusPolicy(Qt::NoFocus);
    w->setFixedSize(0, 0);
    return w;
}

void CommonDialog::reinitialise()
{
    // The values below repeat the initial values declared in the class; a property added there
    // needs its line here too.
    Control::reinitialise();
    DialogTitle.clear();
    FileName.clear();
    Filter.clear();
    FilterIndex = 1;
    InitDir.clear();
    DefaultExt.clear();
    Flags = 0;
    CancelError = false;
    Color = 0;
    FontName.clear();
    FontSize = 8;
    FontBold = FontItalic = false;
}

QString CommonDialog::FileTitle() const
{
    // Works on a copy, so FileName keeps its backslashes. "C:\Docs\a.txt" gives "a.txt", and an
    // empty name stays empty.
    QString f = FileName;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return f.section(QLatin1Char('/'), -1);
}

void CommonDialog::ShowOpen()
{
    montre(DemandeDialogue::Type::Ouvrir);
}
void CommonDialog::ShowSave()
{
    montre(DemandeDialogue::Type::Enregistrer);
}
void CommonDialog::ShowColor()
{
    montre(DemandeDialogue::Type::Couleur);
}
void CommonDialog::ShowFont()
{
    montre(DemandeDialogue::Type::Police);
}

// Common path of the four Show methods. The request is built once, before the loop, so a retry
// shows the original proposal again and not the name just refused. The properties change only at
// the end, so cancelling leaves them as they were.
void CommonDialog::montre(DemandeDialogue::Type type)
{
    DemandeDialogue d;
    d.type = type;
    d.titre = DialogTitle;
    d.fichier = FileName;
    d.filtre = Filter;
    d.indexFiltre = FilterIndex;
    d.dossierInitial = InitDir;
    d.extensionParDefaut = DefaultExt;
    d.drapeaux = Flags;
    d.couleur = Color;
    d.police = FontName;
    d.taillePolice = FontSize;
    d.gras = FontBold;
    d.italique = FontItalic;
    for (;;) {
        const ReponseDialogue r = presentateurDialogues().presente(d);
        if (r.annule) {
            if (CancelError) vb::leveErreur(cdlCancel, {}, Name());
            return;
        }
        QString fichier = r.fichier;
        // Adds the default extension whichever presenter answered, and before the existence tests,
        // so that these look at the final name: "C:\a" with "txt" is tested and returned as
        // "C:\a.txt".
        if (type == DemandeDialogue::Type::Enregistrer && !DefaultExt.isEmpty()
            && QFileInfo(win::cheminLinux(fichier)).suffix().isEmpty())
            fichier += QLatin1Char('.') + DefaultExt;
        // The boxes below speak to the user: the file as the system names it.
        const QString local = win::cheminLinux(fichier);
        if (type == DemandeDialogue::Type::Ouvrir && (Flags & cdlOFNFileMustExist)
            && !QFileInfo::exists(local)) {
            BoiteMessage b;
            b.titre = DialogTitle.isEmpty() ? QStringLiteral("Ouvrir") : DialogTitle;
            b.icone = IconeMessage::Avertissement;
            b.texte = QStringLiteral("%1\rFichier introuvable.\rVérifiez le nom de fichier.").arg(local);
            b.boutons = { QStringLiteral("OK") };
            b.defaut = b.echap = 0;
            MontreMessage(b);
            continue;
        }
        // Asked only when the flag is set and the file is there. Any result other than 1 goes back
        // to the dialog, and the buttons preset for Enter and Escape are given by position,
        // counted from 0, so 1 is "Non".
        if (type == DemandeDialogue::Type::Enregistrer && (Flags & cdlOFNOverwritePrompt)
            && QFileInfo::exists(local)) {
            BoiteMessage b;
            b.titre = DialogTitle.isEmpty() ? QStringLiteral("Enregistrer sous") : DialogTitle;
            b.icone = IconeMessage::Avertissement;
            b.texte = QStringLiteral("%1 existe déjà.\rVoulez-vous le remplacer ?").arg(local);
            b.boutons = { QStringLiteral("&Oui"), QStringLiteral("&Non") };
            b.defaut = 1;
            b.echap = 1;
            if (MontreMessage(b) != 1) continue;
        }
        // Colour and font answers leave FileName and FilterIndex alone, hence the returns before
        // the assignments at the end.
        if (type == DemandeDialogue::Type::Couleur) {
            Color = r.couleur;
            return;
        }
        if (type == DemandeDialogue::Type::Police) {
            FontName = r.police;
            FontSize = r.taillePolice;
            FontBold = r.gras;
            FontItalic = r.italique;
            return;
        }
        FileName = fichier;
        FilterIndex = r.indexFiltre;
        return;
    }
}

} // namespace forms

namespace forms {

QTranslator* installeTraductionsQt()
{
    // Owned by the application: it lives as long as the boxes it translates.
    auto* traduction = new QTranslator(QCoreApplication::instance());
    if (!traduction->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that loaded nothing is not kept until the application ends.
        delete traduction;
        return nullptr;
    }
    QCoreApplication::installTranslator(traduction);
    return traduction;
}

} // namespace forms
