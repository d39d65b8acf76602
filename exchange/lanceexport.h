#pragma once
// What the export windows run: the export filter of their criteria, the formats offered, and one
// export run from the company's entries to a destination in one format.
//
// A run writes the ECX file into a private temporary folder, converts it there (ECR files through
// the engine's ConvertEcx2Ecr, a plug-in's format through ConvertEcx2File), checks that each step
// succeeded, and only then copies the result to the destination. A stopped or failed run leaves
// the destination as it was and answers why.

#include "exchange/exportecx.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace dao {
class Database;
}

namespace exchange {

class ProgressionEchange;

inline const QString CleFormatEcx = QStringLiteral("qorecrx.dll");
inline const QString CleFormatEcr = QStringLiteral("qorecr");

// The export filter: " AND " + the date condition (already made by the period fields, on
// LIGNE.DATE), then " AND " + the journals' criterion on PIECE.Journal ("Tout" or empty: none).
QString FiltreExport(const QString& conditionDates, const QString& journaux);

// One line of the wizard's format list.
struct FormatExport
{
    QString libelle;
    QString cle; // CleFormatEcx, CleFormatEcr, or a plug-in's path
    QString destination; // a file, or for ECR a folder ending with "\"
    QString filtre; // description/pattern pairs, separated by "|"
    QString filtreDialogue; // the filter and "Tous les fichiers(*.*)|*.*"
};

// The formats offered for the open company: the built-in ECX and ECR formats, then each converter
// plug-in of `dossierGreffons` (the engine's own folder, files "qor*.so" in name order) that the
// engine says can export, with its long name, default file name and filter. An error while asking
// the plug-ins is shown ("Erreur N" and its description) and the list keeps what it has.
QList<FormatExport> ListePluginsExport(const QString& dossierGreffons);

// The entries' run to a destination.
struct DemandeExport
{
    QString cle = CleFormatEcx;
    QString sortie; // the destination: a file, or for ECR a folder
    QString filtre;
    OptionsExportECX options;
    dao::Database* finance = nullptr;
    ProgressionEchange* progression = nullptr;
    bool testSchema = false; // the ECX file checked against the schema, nothing converted or copied
};

struct ResultatExport
{
    bool reussi = false;
    long ecritures = 0; // the entry lines the writer counted
    QString raison; // why the run failed
    QString messageSchema; // a schema test: the check's answer
    bool schemaCorrect = false;
    QStringList fichiers; // the files written at the destination
};

// The folder an ECR run writes its files into: the destination's "ecr" sub-folder.
QString DossierECR(const QString& destination);

// Runs the export. The destination's existing file (ECX, plug-in) is replaced only after every
// step succeeded; ECR files of the same journals are replaced, others are left. A plug-in's failed
// conversion writes nothing at the destination and gives the engine's reason.
ResultatExport ExporteVers(const DemandeExport& demande);

// A private temporary folder for the files a preview shows; removed when the object goes.
std::unique_ptr<QTemporaryDir> DossierApercu();

} // namespace exchange
