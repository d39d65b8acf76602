/*
 * Registers the program's font files with Qt once per process and turns a model's face name into a
 * family Qt can be asked for. The name lookup triggers the loading itself, so callers need no
 * set-up call first.
 */
#include "print/fenetres/polices.h"

#include "print/imprimante.h"

#include <QDir>
#include <QFontDatabase>

namespace print {

QStringList ChargePolicesProgramme()
{
    // The static initialiser runs on the first call only; a font file installed afterwards stays
    // in the missing list until the program restarts.
    static const QStringList absentes = [] {
        QStringList manquent;
        for (const char* famille : { "Sans", "Serif", "Mono" })
            for (const char* style : { "Regular", "Bold", "Italic", "BoldItalic" }) {
                const QString fichier = QDir(DossierPolicesProgramme)
                                            .filePath(QStringLiteral("Liberation%1-%2.ttf")
                                                    .arg(QLatin1String(famille), QLatin1String(style)));
                if (QFontDatabase::addApplicationFont(fichier) < 0) manquent << fichier;
            }
        return manquent;
    }();
    return absentes;
}

QString FamillePolice(const QString& nom)
{
    // Loading must come before the families are queried below.
    ChargePolicesProgramme();
    const QString face = FaceConnue(nom);
    // A Liberation name is returned without consulting the database, even when its file failed to
    // load.
    if (face.startsWith(QLatin1String("Liberation "))) return face;
    return QFontDatabase::families().contains(face, Qt::CaseInsensitive) ? face : QStringLiteral("Liberation Sans");
}

QString MessagePolicesAbsentes(const QStringList& absentes)
{
    return QStringLiteral("Polices absentes (paquet fonts-liberation2) : ") + absentes.join(QStringLiteral(", "))
        + QStringLiteral(". Les éditions imprimées par Qt prendront les polices que le système leur substitue.");
}

} // namespace print
