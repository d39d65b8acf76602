#include "platform/forms/dialogue.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include "platform/forms/interne.h"
#include "platform/forms/message.h"

namespace forms {

namespace {
    std::unique_ptr<PresentateurDialogues>& courant()
    {
        static std::unique_ptr<PresentateurDialogues> p;
        return p;
    }
} // namespace

std::unique_ptr<PresentateurDialogues> installePresentateurDialogues(std::unique_ptr<PresentateurDialogues> p)
{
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
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2) {
        QString motifs = morceaux[i + 1];
        motifs.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtres << QStringLiteral("%1 (%2)").arg(morceaux[i], motifs);
    }
    return filtres.join(QStringLiteral(";;"));
}

ReponseDialogue PresentateurDialoguesEcran::presente(const DemandeDialogue& d)
{
    ReponseDialogue r;
    switch (d.type) {
    case DemandeDialogue::Type::Ouvrir:
    case DemandeDialogue::Type::Enregistrer: {
        QFileDialog dlg(nullptr, d.titre, d.dossierInitial, filtreQt(d.filtre));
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
        const QStringList filtres = filtreQt(d.filtre).split(QStringLiteral(";;"));
        if (d.indexFiltre >= 1 && d.indexFiltre <= filtres.size())
            dlg.selectNameFilter(filtres[d.indexFiltre - 1]);
        if (!d.fichier.isEmpty()) dlg.selectFile(d.fichier);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return r;
        r.annule = false;
        r.fichier = QDir::toNativeSeparators(dlg.selectedFiles().first());
        r.indexFiltre = static_cast<int>(filtres.indexOf(dlg.selectedNameFilter())) + 1;
        return r;
    }
    case DemandeDialogue::Type::Couleur: {
        const QColor c = QColorDialog::getColor(couleurQt(d.couleur), nullptr, d.titre);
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
        const QString dossier = QFileDialog::getExistingDirectory(nullptr, d.titre, d.dossierInitial);
        if (dossier.isEmpty()) return r;
        r.annule = false;
        r.fichier = QDir::toNativeSeparators(dossier);
        return r;
    }
    }
    return r;
}

ReponseDialogue PresentateurDialoguesScript::presente(const DemandeDialogue& d)
{
    m_demandes.append(d);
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
    auto* w = new QWidget(parent);
    w->setFocusPolicy(Qt::NoFocus);
    w->setFixedSize(0, 0);
    return w;
}

void CommonDialog::reinitialise()
{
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
        if (type == DemandeDialogue::Type::Enregistrer && !DefaultExt.isEmpty()
            && QFileInfo(fichier).suffix().isEmpty())
            fichier += QLatin1Char('.') + DefaultExt;
        const QString local = QDir::fromNativeSeparators(fichier);
        if (type == DemandeDialogue::Type::Ouvrir && (Flags & cdlOFNFileMustExist)
            && !QFileInfo::exists(local)) {
            BoiteMessage b;
            b.titre = DialogTitle.isEmpty() ? QStringLiteral("Ouvrir") : DialogTitle;
            b.icone = IconeMessage::Avertissement;
            b.texte = QStringLiteral("%1\rFichier introuvable.\rVérifiez le nom de fichier.").arg(fichier);
            b.boutons = { QStringLiteral("OK") };
            b.defaut = b.echap = 0;
            MontreMessage(b);
            continue;
        }
        if (type == DemandeDialogue::Type::Enregistrer && (Flags & cdlOFNOverwritePrompt)
            && QFileInfo::exists(local)) {
            BoiteMessage b;
            b.titre = DialogTitle.isEmpty() ? QStringLiteral("Enregistrer sous") : DialogTitle;
            b.icone = IconeMessage::Avertissement;
            b.texte = QStringLiteral("%1 existe déjà.\rVoulez-vous le remplacer ?").arg(fichier);
            b.boutons = { QStringLiteral("&Oui"), QStringLiteral("&Non") };
            b.defaut = 1;
            b.echap = 1;
            if (MontreMessage(b) != 1) continue;
        }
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
