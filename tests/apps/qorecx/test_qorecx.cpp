// The exchange engine loaded as its clients load it (dlopen): a document written through its C
// interface, recognised and checked against the schema beside it; a wrong file refused with its
// reason; a plug-in outside the engine's folder never loaded.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Function pointers for the engine's C interface, all null until charge() fills them. The casts
// from dlsym check nothing, so each alias must match the exported function's signature by hand.
struct Moteur
{
    using Cree = int (*)(const char*, const char*);
    using Balise = int (*)(int, const char*);
    using Attribut = int (*)(int, const char*, const char*, const char*);
    using Ferme = int (*)(int);
    using Fichier = int (*)(const char*);
    using Verifie = int (*)(const char*, char*);
    using Texte = int (*)(const char*, char*);
    Cree cree = nullptr;
    Balise debut = nullptr, fin = nullptr;
    Attribut attribut = nullptr;
    Ferme ferme = nullptr;
    Fichier estEcx = nullptr, importable = nullptr;
    Verifie verifie = nullptr;
    Texte nomLongImp = nullptr;

    static Moteur& charge()
    {
        // A local static is initialised once, so every test shares one load of the library. The
        // handle is never passed to dlclose, which keeps the pointers valid until the process
        // ends.
        static Moteur m = [] {
            Moteur r;
            // RTLD_NOW resolves the undefined functions at load time, so an unresolved one gives a
            // null handle here and not a failure in the middle of a test. RTLD_LOCAL keeps the
            // library's symbols out of the global scope, hence the lookups through h.
            void* h = ::dlopen(VZ_QORECX, RTLD_NOW | RTLD_LOCAL);
            // The table is returned with all its pointers null, and SetUp() turns that into a
            // readable failure.
            if (!h) return r;
            r.cree = reinterpret_cast<Cree>(::dlsym(h, "Create_XmlWriter"));
            r.debut = reinterpret_cast<Balise>(::dlsym(h, "XmlWriter_AddStartTag"));
            r.fin = reinterpret_cast<Balise>(::dlsym(h, "XmlWriter_AddEndTag"));
            r.attribut = reinterpret_cast<Attribut>(::dlsym(h, "XmlWriter_AddAttributeToStartTag"));
            r.ferme = reinterpret_cast<Ferme>(::dlsym(h, "Delete_XmlWriter"));
            r.estEcx = reinterpret_cast<Fichier>(::dlsym(h, "IsFileImportByEcx"));
            r.importable = reinterpret_cast<Fichier>(::dlsym(h, "IsImportable"));
            r.verifie = reinterpret_cast<Verifie>(::dlsym(h, "VerifyEcxByXSD"));
            r.nomLongImp = reinterpret_cast<Texte>(::dlsym(h, "GetNomLongImp"));
            return r;
        }();
        return m;
    }
};

class MoteurECX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A fatal failure in SetUp() keeps the test body from running, so no test calls through a
        // null pointer.
        ASSERT_TRUE(m.cree && m.debut && m.fin && m.attribut && m.ferme && m.estEcx && m.importable && m.verifie
            && m.nomLongImp)
            << "libQORECX.so introuvable : " VZ_QORECX;
    }
    // The returned array is a temporary: constData() taken from it inside a call is valid only
    // until that full expression ends.
    QByteArray chemin(const char* nom) const { return QFile::encodeName(tmp.filePath(QString::fromLatin1(nom))); }

    // A small export: the header, a journal with one voucher of one line.
    void ecrit(const QByteArray& fichier, const char* elementLigne)
    {
        const int h = m.cree(fichier.constData(), "");
        // ASSERT leaves only this helper, not the test that called it; the calling test goes on
        // with its own checks.
        ASSERT_NE(h, 0);
        EXPECT_EQ(m.debut(h, "INFORMATION"), 1);
        EXPECT_EQ(m.attribut(h, "INFORMATION", "DOSSIER", "Soci\xE9t\xE9 <essai>"), 1);
        EXPECT_EQ(m.attribut(h, "INFORMATION", "VERSIONECX", "V3.00"), 1);
        EXPECT_EQ(m.fin(h, "INFORMATION"), 1);
        EXPECT_EQ(m.debut(h, "JOURNAL"), 1);
        EXPECT_EQ(m.attribut(h, "JOURNAL", "CODE", "AC"), 1);
        EXPECT_EQ(m.debut(h, "PIECE"), 1);
        EXPECT_EQ(m.debut(h, elementLigne), 1);
        EXPECT_EQ(m.attribut(h, elementLigne, "COMPTE", "411"), 1);
        EXPECT_EQ(m.attribut(h, elementLigne, "SENS", "1"), 1);
        // No element of this name was opened, and the call must still return 1. JOURNAL, PIECE and
        // the line element are never ended by name, yet export.ecx must satisfy the schema once
        // the handle is deleted.
        EXPECT_EQ(m.fin(h, "BALISEABSENTE"), 1);
        EXPECT_EQ(m.ferme(h), 1);
        EXPECT_EQ(m.ferme(h), 0); // the handle is gone with its document
    }

    // The function table is shared by all the tests, whereas the temporary folder is new for each
    // one.
    Moteur& m = Moteur::charge();
    QTemporaryDir tmp;
};

TEST_F(MoteurECX, DocumentEcritReconnuEtConformeAuSchema)
{
    ecrit(chemin("export.ecx"), "LIGNE");
    QFile f(tmp.filePath(QStringLiteral("export.ecx")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenu = f.readAll();
    EXPECT_TRUE(contenu.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX>\n"));
    EXPECT_TRUE(contenu.contains("DOSSIER=\"Soci\xE9t\xE9 &lt;essai&gt;\"")) << contenu.constData();
    // An element without content is expected in its short form, with its attributes in the order
    // they were added.
    EXPECT_TRUE(contenu.contains("<LIGNE COMPTE=\"411\" SENS=\"1\"/>")) << contenu.constData();
    EXPECT_EQ(m.estEcx(chemin("export.ecx").constData()), 1);
    // The buffer starts as "x" so that the empty string expected below proves the engine cleared
    // it on success.
    char message[255] = "x";
    EXPECT_EQ(m.verifie(chemin("export.ecx").constData(), message), 1) << message;
    EXPECT_STREQ(message, "");
}

TEST_F(MoteurECX, ElementInconnuRefuseParLeSchemaAvecLaRaison)
{
    // The writer takes any element name, as the helper expects 1 for LIGNEX too; it is the schema
    // check that refuses it and names it in the message.
    ecrit(chemin("inconnu.ecx"), "LIGNEX");
    char message[255] = "";
    EXPECT_EQ(m.verifie(chemin("inconnu.ecx").constData(), message), 0);
    EXPECT_NE(std::strstr(message, "LIGNEX"), nullptr) << message;
    EXPECT_EQ(m.verifie(chemin("absent.ecx").constData(), message), 0);
    EXPECT_NE(message[0], '\0');
}

TEST_F(MoteurECX, FichiersQuiNeSontPasECX)
{
    // Only "debut.ecx" counts as ECX: an opening "<ECX>" is enough, even without a declaration or
    // an end tag, whereas "<EC", cut two characters short, is not.
    const struct {
        const char* nom;
        const char* contenu;
    } cas[] = { { "vide.ecx", "" }, { "autre.xml", "<?xml version=\"1.0\"?><AUTRE/>" }, { "texte.txt", "ECX;1;2\n" },
        { "coupe.ecx", "<EC" }, { "debut.ecx", "<ECX>" } };
    for (const auto& c : cas) {
        QFile f(tmp.filePath(QString::fromLatin1(c.nom)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenu);
        // Closing flushes QFile's buffer; without it the engine, which opens the file by name,
        // could still find it empty.
        f.close();
        // Building a std::string makes this compare the characters and not the addresses of two
        // literals.
        EXPECT_EQ(m.estEcx(chemin(c.nom).constData()), c.nom == std::string("debut.ecx") ? 1 : 0) << c.nom;
    }
    EXPECT_EQ(m.estEcx(chemin("absent.ecx").constData()), 0);
    EXPECT_EQ(m.estEcx(nullptr), 0);
}

TEST_F(MoteurECX, GreffonHorsDuDossierDuMoteurJamaisCharge)
{
    // A real library, copied outside the engine's folder: refused without being loaded.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VZ_QORECX), tmp.filePath(QStringLiteral("greffon.so"))));
    // Starting from "x" shows that a refusal also empties the caller's buffer.
    char tampon[255] = "x";
    EXPECT_EQ(m.importable(chemin("greffon.so").constData()), 0);
    EXPECT_EQ(m.nomLongImp(chemin("greffon.so").constData(), tampon), 0);
    EXPECT_STREQ(tampon, "");
    EXPECT_EQ(m.importable("../../etc/passwd"), 0);
    EXPECT_EQ(m.importable(nullptr), 0);
}

} // namespace
