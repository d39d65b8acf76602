// Journey of the entries sent in EBP's "Interface Expert" format and brought back: the export
// wizard's format list with the converter plug-ins installed beside the program, the EBP EDI file
// written by its plug-in, then that file recognised by the regularisation wizard of a second company
// and imported there, the vouchers of both companies compared.

#include "tests/parcours/gestes.h"

#include <QFile>

namespace parcours {

namespace {

    const QString kExport = QStringLiteral("FrmAssistantExport");
    const QString kImport = QStringLiteral("FrmAssistantImport");
    const QString kFormatEdi = QStringLiteral("Export Ecritures EBP, Interface Expert (Format EDI)");

} // namespace

// A newcomer with Dupont's invoice opens "Clôture" > "Expert comptable" > "Export d'écritures":
// the format page lists, after ECX and ECR, the formats of the three converters installed with the
// program. Down twice picks EBP's EDI format, Enter twice reaches the destination, which proposes
// "ebp.edi" in the company's folder; "C:\ebp.edi" typed instead, F2 writes it. In a second company,
// "Intégration de régularisations" recognises the file typed on its file page as EBP's EDI format
// and F2 imports it: the second company holds the same voucher lines as the first.
TEST_F(Parcours, UnNouvelUtilisateurExporteEnEbpEdiEtLeReprendDansUnAutreDossier)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFacture(*poste));

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Clôture"), QStringLiteral("Expert comptable"),
            QStringLiteral("Export d'écritures") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kExport)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsTexte(kExport, QStringLiteral("Titre(1)"), QStringLiteral("Type de fichiers")))
        << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kExport, QStringLiteral("ListType")).split(u'\n'),
        QStringList(
            { QStringLiteral("Export écritures TALVERE ECX"), QStringLiteral("Export écritures TALVERE ECR"),
                kFormatEdi, QStringLiteral("SAGE Ligne 30 et 100 version 10.x (VER7)"),
                QStringLiteral("Export Ecritures EBP (Format V3)") }));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}{DOWN}")));
    photographie(*poste, kExport, QStringLiteral("../echange/parcours-assistant-formats-convertisseurs"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(kExport));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsTexte(kExport, QStringLiteral("Texte2(4)"), QStringLiteral("Fichier")))
        << poste->etat().toStdString();
    const QString proposee = poste->texte(kExport, QStringLiteral("Saisie1(4)"));
    EXPECT_TRUE(proposee.endsWith(QStringLiteral("/SOC01/ebp.edi"))) << proposee.toStdString();
    ASSERT_NO_FATAL_FAILURE(
        remplaceChamp(*poste, kExport, QStringLiteral("Saisie1(4)"), QStringLiteral("C:\\ebp.edi")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    QString fin;
    for (int i = 0; i < 100 && fin.isEmpty() && poste->attends(kExport); ++i)
        fin = poste->texte(kExport, QStringLiteral("Texte0(5)"));
    EXPECT_TRUE(fin.startsWith(QStringLiteral("L'export est maintenant réalisé."))) << fin.toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kExport)) << poste->etat().toStdString();
    QFile edi(racineOrdinateur(QStringLiteral("poste1")) + QStringLiteral("/C/ebp.edi"));
    ASSERT_TRUE(edi.open(QIODevice::ReadOnly)) << edi.fileName().toStdString();
    const QByteArray contenu = edi.readAll();
    EXPECT_TRUE(contenu.contains("Dupont")) << contenu.toStdString();

    // A second company, opened from the company list, takes the file back.
    ASSERT_TRUE(
        poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        creeDossier(*poste, QStringLiteral("Boulangerie Reprise"), QStringLiteral("SOC02")));
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Clôture"), QStringLiteral("Expert comptable"),
            QStringLiteral("Intégration de régularisations") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kImport)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(
        kImport, QStringLiteral("Titre(1)"), QStringLiteral("Sélection du fichier à importer")));
    ASSERT_TRUE(poste->tape(QStringLiteral("C:\\ebp.edi")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste->texte(kImport, QStringLiteral("lbl(2)")),
        QStringLiteral(
            "Ce fichier a été reconnu comme étant de format : Import Ecritures EBP, Interface Expert "
            "(Format EDI)"))
        << poste->etat().toStdString();
    photographie(*poste, kImport, QStringLiteral("../echange/parcours-import-ebp-reconnu"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsTexte(kImport, QStringLiteral("Texte0(2)"),
        QStringLiteral("Import terminé : 3 écritures traitées, 0 rejets.")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kImport)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // The vouchers' lines of each company: journal, date, account, side and amount, in order.
    const auto pieces = [this](const QString& base) {
        return lignes(base,
            QStringLiteral("SELECT Journal, Format([Date], 'dd/mm/yyyy'), Compte, Sens, Montant "
                           "FROM Ecritures ORDER BY Journal, [Date], Compte"))
            .join(u'|');
    };
    const QString premiere = pieces(QStringLiteral("SOC01/Vurezo.mdb"));
    EXPECT_EQ(premiere.count(u'|'), 2) << premiere.toStdString();
    EXPECT_EQ(pieces(QStringLiteral("SOC02/Vurezo.mdb")), premiere);
}

} // namespace parcours
