// What the three converter plug-ins share, as the engine meets them: found and listed from the
// engine's folder only, their markers, texts and names, the account length and the account
// options they all write, and a conversion with progress followed by a plain one.

#include "convertisseurs.h"

#include "core/processus.h"
#include "exchange/importecx.h"
#include "tests/support/fichiers.h"
#include "tests/support/noms.h"

#include <QDate>
#include <QFileInfo>
#include <QSet>

namespace {

TEST(Convertisseurs, LeMoteurNeChargeQueLesModulesDeSonDossier)
{
    exchange::MoteurEchange& m = programme().moteur;
    // The name filter ignores case, as QDir does unless asked otherwise, so one pattern finds both
    // the "Qor" and the "qor" files.
    const QStringList trouves = QDir(programme().dossier).entryList({ QStringLiteral("qor*.so") }, QDir::Files);
    // Compared as sets because the order of a folder listing carries no meaning here; a plug-in
    // added to the folder must be added to this list.
    EXPECT_EQ(QSet<QString>(trouves.begin(), trouves.end()),
        QSet<QString>({ QStringLiteral("QorSage.so"), QStringLiteral("qorEbpV3.so"), QStringLiteral("QorEBP.so"),
            QStringLiteral("qorSansMarqueur.so") }));
    for (const char* g : plugins::kGreffons) {
        EXPECT_TRUE(m.IsImportable(programme().greffon(g))) << g;
        EXPECT_TRUE(m.IsExportable(programme().greffon(g))) << g;
    }
    // A library without the export marker imports only.
    EXPECT_TRUE(m.IsImportable(programme().greffon("qorSansMarqueur.so")));
    // The import marker was just found in this library, so the refusal comes from the absent
    // export marker and not from a failed load.
    EXPECT_FALSE(m.IsExportable(programme().greffon("qorSansMarqueur.so")));
    // The same plug-in outside the engine's folder is never loaded.
    const QString ailleurs = QDir(QStringLiteral(VZ_DOSSIER_MOTEUR)).filePath(QStringLiteral("QorSage.so"));
    // Without this file the two checks below would pass simply because there is nothing to load.
    ASSERT_TRUE(QFileInfo::exists(ailleurs));
    EXPECT_FALSE(m.IsImportable(ailleurs));
    EXPECT_TRUE(m.GetNomLongImp(ailleurs).isEmpty());
}

TEST(Convertisseurs, LImportReconnaitUnFichierParLeModuleDeSonDossier)
{
    // The engine is registered before the first identification, because IdentifieFichierECX is
    // given the file, the folder and a place for the plug-in's path, but no engine.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    processus.enregistre<exchange::MoteurEchange>(&programme().moteur);
    QTemporaryDir tmp;
    const QString sage = tmp.filePath(QStringLiteral("ecritures.txt"));
    vztest::ecrit(sage, "#FLG 000\r\n#VER 7\r\n#FIN\r\n");
    QString greffon;
    // The answer is the import name of the plug-in that knows the file, and the last argument
    // receives that plug-in's full path.
    EXPECT_EQ(exchange::IdentifieFichierECX(sage, programme().dossier, &greffon),
        QStringLiteral("SAGE Ligne 30 et 100 version 10.x (VER7)"));
    EXPECT_EQ(greffon, programme().greffon("QorSage.so"));
    const QString autre = tmp.filePath(QStringLiteral("autre.txt"));
    vztest::ecrit(autre, "rien de connu\r\n");
    EXPECT_EQ(exchange::IdentifieFichierECX(autre, programme().dossier), QStringLiteral("Fichier non reconnu"));
}

// One plug-in's expected texts, in UTF-8. kTextes fills the fields by position, so a field moved
// here must be moved in each row there.
struct Textes
{
    const char* greffon;
    const char* nomImport;
    const char* nomExport;
    const char* fichier; // "" : "CSA" and today as DDMMYY
    const char* filtre;
};

// GoogleTest finds this function through the namespace of Textes and prints the plug-in's name for
// a failing case instead of the raw bytes of the struct.
void PrintTo(const Textes& t, std::ostream* os) { *os << t.greffon; }

class TextesDesModules : public ::testing::TestWithParam<Textes>
{
};

TEST_P(TextesDesModules, ChaqueModuleDonneSesTextes)
{
    const Textes& t = GetParam();
    exchange::MoteurEchange& m = programme().moteur;
    const QString g = programme().greffon(t.greffon);
    EXPECT_EQ(m.GetNomLongImp(g), QString::fromUtf8(t.nomImport));
    EXPECT_EQ(m.GetNomLongExp(g), QString::fromUtf8(t.nomExport));
    EXPECT_EQ(m.GetNomFiltre(g), QString::fromUtf8(t.filtre));
    // The first character is tested, so fichier has to be "" and not null to ask for the dated
    // name; on 15 March 2008 that name is CSA150308.txt.
    const QString fichier = *t.fichier
        ? QString::fromUtf8(t.fichier)
        : QStringLiteral("CSA") + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".txt");
    EXPECT_EQ(m.GetNomFichier(g), fichier);
    EXPECT_EQ(m.GetNomFichier(g), fichier); // the same twice on one day
}

const Textes kTextes[] = {
    { "QorSage.so", "SAGE Ligne 30 et 100 version 10.x (VER7)", "SAGE Ligne 30 et 100 version 10.x (VER7)", "",
        "Format SAGE Ligne 30 et 100 version 10.x (*.txt)|*.txt" },
    { "qorEbpV3.so", "Import Ecritures EBP (Format V3)", "Export Ecritures EBP (Format V3)", "Ecritures.txt",
        "Format EBP V3 (*.txt)|*.txt" },
    { "QorEBP.so", "Import Ecritures EBP, Interface Expert (Format EDI)",
        "Export Ecritures EBP, Interface Expert (Format EDI)", "ebp.edi", "Format EBP EDI (*.edi)|*.edi" },
};
INSTANTIATE_TEST_SUITE_P(Modules, TextesDesModules, ::testing::ValuesIn(kTextes), vztest::NomLisible());

TEST(Convertisseurs, LesModulesDeBalanceOntLeursMarqueursEtLeursTextes)
{
    struct Cas
    {
        const char* greffon;
        const char* textes[4]; // import, export, file, filter
    };
    const Cas cas[] = {
        { "QorSage.so",
            { "Import balance SAGE Etats financiers", "Export balance SAGE Etats financiers", "BalSage.txt",
                "Format Sage Etats financiers (*.txt)|*.txt" } },
        { "qorEbpV3.so", { "Import Balance EBP", "Export Balance EBP", "Balance.txt", "Format EBP (*.txt)|*.txt" } },
    };
    // Entry i here must give textes[i] of each case; the loop below relies on both lists having
    // the same order and four items.
    const char* const noms[] = { "GetNomLongImpBal", "GetNomLongExpBal", "GetNomFichierBal", "GetFiltreFichierBal" };
    for (const Cas& c : cas) {
        // The balance entries are called in the plug-in itself, without the engine. The type given
        // to fonction must match the real signature, as a symbol name looked up at run time does
        // not carry it.
        const Module m(c.greffon);
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(m.fonction<const char*()>(noms[i])(), c.textes[i]) << c.greffon;
        // The markers can be called and do nothing.
        m.fonction<void()>("IsBalImportQOR")();
        m.fonction<void()>("IsBalExportQOR")();
        m.fonction<void()>("IsImportQOR")();
    }
    // The EDI converter has no balance.
    void* edi = ::dlopen(QFile::encodeName(programme().greffon("QorEBP.so")).constData(), RTLD_NOW | RTLD_LOCAL);
    // Stops here on a failed load: with glibc a null handle means the default search scope, so
    // dlsym would look through the whole process.
    ASSERT_NE(edi, nullptr);
    EXPECT_EQ(::dlsym(edi, "IsBalImportQOR"), nullptr);
    EXPECT_EQ(::dlsym(edi, "ConvertBal2Bax"), nullptr);
    ::dlclose(edi);
}

TEST(Convertisseurs, SeulesLesEntreesDuModuleSontVisibles)
{
    for (const char* g : plugins::kGreffons) {
        void* h = ::dlopen(QFile::encodeName(programme().greffon(g)).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(h, nullptr) << g;
        // The shared rules compiled into each plug-in stay its own.
        EXPECT_EQ(::dlsym(h, "_ZN7greffon7reglagesEv"), nullptr) << g;
        // dlsym needs the mangled C++ name. A change to the function's name, namespace or
        // parameters has to be copied here, since a name that exists nowhere also gives null.
        EXPECT_EQ(::dlsym(h, "_ZN7greffon6compteESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr) << g;
        ::dlclose(h);
    }
}

// The account length (0 is 9; zeros added; cut when longer) and the account options, as every
// plug-in writes them: here through the EDI converter's chart.
TEST(Convertisseurs, LongueurDeCompteEtOptionsDuCompte)
{
    struct Cas
    {
        const char* lu;
        int longueur;
        const char* ecrit;
        const char* options;
    };
    // Spaces go before the length is applied, so " 410 " gives 410000000, and the ten characters
    // of 4110000001 are cut to nine. The options follow the start of the account: 410 and 411 give
    // 16385, 400, 401 and 421 give 8193, 512 and 6 give 0.
    const Cas cas[] = {
        { "411", 0, "411000000", "16385" },
        { "4110000001", 0, "411000000", "16385" },
        { " 410 ", 0, "410000000", "16385" },
        { "401", 6, "401000", "8193" },
        { "400", 6, "400000", "8193" },
        { "421", 6, "421000", "8193" },
        { "512", 0, "512000000", "0" },
        { "6", 1, "6", "0" },
    };
    QTemporaryDir tmp;
    const Module edi("QorEBP.so");
    for (const Cas& c : cas) {
        const QString source = tmp.filePath(QStringLiteral("ebp.edi"));
        const QString cible = tmp.filePath(QStringLiteral("ebp.ecx"));
        vztest::ecrit(source, "ebp.edi\r\nASCII\r\n01\r\nSOC\r\n01012008\r\n31122008\r\nC;" + QByteArray(c.lu) + ";Nom;G\r\n");
        // The previous case's output is removed, so a conversion that writes nothing cannot be
        // judged on an old file.
        QFile::remove(cible);
        edi.convertit("ConvertFile2Ecx", source, cible, c.longueur);
        EXPECT_EQ(plugins::elements(cible, QStringLiteral("COMPTE")),
            QStringList(QStringLiteral("COMPTE COMPTE=%1 NOM=Nom OPTIONS=%2").arg(QLatin1String(c.ecrit), QLatin1String(c.options))))
            << c.lu;
    }
}

TEST(Convertisseurs, UnAppelAvecProgressionPuisUnAppelSimpleConvertissentPareil)
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("ebp.edi"));
    vztest::ecrit(source,
        "ebp.edi\r\nASCII\r\n01\r\nSOC\r\n01012008\r\n31122008\r\nC;411;Client;C\r\n"
        "E;411;15012008;VT;F1; ;Facture;D;10,00;;\r\nE;706;15012008;VT;F1; ;Facture;C;10,00;;\r\n");
    const Module edi("QorEBP.so");
    // The temporaries made by encodeName live until the end of the whole expression, so the
    // pointers taken from them stay valid during the call.
    edi.fonction<void(const char*, const char*, int, int)>("ConvertFile2EcxEx")(
        QFile::encodeName(source).constData(), QFile::encodeName(tmp.filePath(QStringLiteral("ex.ecx"))).constData(), 0, 4242);
    edi.convertit("ConvertFile2Ecx", source, tmp.filePath(QStringLiteral("simple.ecx")));
    const QStringList avec = plugins::elements(tmp.filePath(QStringLiteral("ex.ecx")));
    EXPECT_EQ(avec.filter(QStringLiteral("LIGNE")).size(), 2);
    // Both lists drop their root element and compare the rest. A setting left in the module by the
    // progress call that altered the output would show as a difference here.
    EXPECT_EQ(plugins::elements(tmp.filePath(QStringLiteral("simple.ecx"))).mid(1), avec.mid(1));
}

} // namespace
