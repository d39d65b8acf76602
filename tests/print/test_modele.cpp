// The edition model: its stored layout read back byte for byte, the older control layouts, the
// control references, the lookups on the loaded model, and the refusal of damaged or oversized models.

#include "impression_support.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "print/modele.h"
#include "tests/support/noms.h"

#include <QtEndian>

namespace print::test {
namespace {

    // Gives each test an empty editions database in the temporary folder. Most tests save and load
    // through the model functions; ecritBrut and dataStockee go round them to the stored bytes,
    // which allows old or damaged layouts to be put in and the exact result to be compared.
    class ModeleTest : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            db = creeBaseEditions(temp.filePath(QStringLiteral("PrmEdt.mdb")));
        }
        void TearDown() override
        {
            // The file lies in the temporary folder, so the database is closed before the base
            // fixture is torn down.
            db.Close();
            ImpressionTest::TearDown();
        }
        // Stores any bytes under any version without the checks that EnregistreModele makes. The
        // version goes in as text, and is the current one unless the caller gives another.
        void ecritBrut(const QString& type, int numero, const QByteArray& data, int version = VersionModele)
        {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("Param"), dao::dbOpenDynaset);
            rs.AddNew();
            rs(QStringLiteral("TypParam")) = vb::Variant(type);
            rs(QStringLiteral("NumParam")) = vb::Variant(numero);
            rs(QStringLiteral("Version")) = vb::Variant(QString::number(version));
            rs(QStringLiteral("Data")) = vb::Variant(data);
            rs.Update();
            rs.Close();
        }
        QByteArray dataStockee(const QString& type, int numero)
        {
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT Data FROM Param WHERE TypParam = '%1' AND NumParam = %2").arg(type).arg(numero));
            // Reads the first row without testing that there is one, so the model must have been
            // stored before.
            const QByteArray d = rs(0).Value().octetsBrut();
            rs.Close();
            return d;
        }
        dao::Database db;
    };

    TEST_F(ModeleTest, UnModeleRelitEtReecritLesMemesOctets)
    {
        // Two comparisons are made: the model read equals the one written, and saving it again
        // gives the same bytes. The second would also show a stored field that the equality test
        // leaves out.
        const ModeleEdition m = modeleComplet();
        ASSERT_EQ(EnregistreModele(db, QStringLiteral("ED_TEST"), 3, QStringLiteral("Essai"), m), 3);
        ModeleEdition lu;
        ASSERT_TRUE(LitModele(db, QStringLiteral("ED_TEST"), 3, lu));
        EXPECT_EQ(lu, m);
        // The copy has another number and an empty title; neither is part of Data, so the bytes
        // must still agree.
        ASSERT_EQ(EnregistreModele(db, QStringLiteral("ED_TEST"), 4, QString(), lu), 4);
        EXPECT_EQ(dataStockee(QStringLiteral("ED_TEST"), 4), dataStockee(QStringLiteral("ED_TEST"), 3));
        EXPECT_TRUE(ecran.boites().isEmpty());
    }

    TEST_F(ModeleTest, UnDataDeCinquanteMilleOctetsEtDunDePlusSeLit)
    {
        int numero = 0;
        // The sizes stand at 50000 and just past one and two times that, where a reader working in
        // pieces of that size would lose the last byte.
        for (const int taille : { 50000, 50001, 100001 }) {
            ++numero;
            ModeleEdition m = modeleComplet();
            m.script.clear();
            // The script is emptied first to measure all the rest, then filled up to the wanted
            // size. This works because the script's length is stored in a fixed number of bytes,
            // whatever its value; the assertion below confirms it.
            const qsizetype reste = taille - DonneesModele(m).size();
            m.script = QByteArray(reste, 'a');
            ASSERT_EQ(DonneesModele(m).size(), taille);
            ecritBrut(QStringLiteral("ED_TAILLE"), numero, DonneesModele(m));
            ModeleEdition lu;
            EXPECT_TRUE(LitModele(db, QStringLiteral("ED_TAILLE"), numero, lu)) << taille;
            EXPECT_EQ(lu, m) << taille;
        }
    }

    // Writes a control in the layout of an older version, field by field.
    QByteArray controleAncien(int version, const ControleModele& c)
    {
        // The bytes are put together by hand instead of with the model's own writer, so that a
        // change in that writer cannot hide a fault in reading the older layouts.
        QByteArray o;
        auto i8 = [&](int v) { o.append(char(quint8(v))); };
        // Low byte first: 300, which is 0x012C, gives 2C 01. i32 writes its low word first in the
        // same way.
        auto i16 = [&](int v) {
            o.append(char(v & 0xFF));
            o.append(char((v >> 8) & 0xFF));
        };
        auto i32 = [&](qint32 v) {
            i16(v & 0xFFFF);
            i16((v >> 16) & 0xFFFF);
        };
        // A text is its length in bytes on 16 bits, then the bytes without an end mark.
        auto txt = [&](const QByteArray& t) {
            i16(int(t.size()));
            o.append(t);
        };
        i8(c.type);
        for (qint32 v : { c.gauche, c.haut, c.droite, c.bas }) {
            // Version 3 held the four positions on 16 bits, the later ones on 32. Reading with the
            // wrong width would shift every field after them.
            if (version == 3)
                i16(v);
            else
                i32(v);
        }
        txt(c.libelle);
        txt(c.police);
        i8(c.italique);
        i8(c.taille);
        i8(c.gras);
        i8(c.souligne);
        i32(c.fond);
        i32(c.couleur);
        txt(c.format);
        txt(c.champ);
        i8(c.rubrique);
        i16(c.cadrage);
        i8(c.selection);
        i8(c.largeurStylo);
        i16(c.options);
        txt(c.fichierImage);
        i8(c.parametre);
        txt(c.source);
        // The later versions only added fields at the end: the bar code from 6, the euro
        // conversion from 7. formatRTF is in none of these layouts and is not written.
        if (version >= 6) txt(c.codeBarre);
        if (version >= 7) i8(c.conversionEuro);
        return o;
    }

    struct CasVersion
    {
        int version;
        // Seven up to version 4 and eight from version 5, the added one being the page orientation
        // checked as paysage.
        int reglages; // Int16 page settings
    };

    // Found by GoogleTest through the type's namespace; a failing case is then shown as "Version
    // 3" and not as raw bytes.
    void PrintTo(const CasVersion& c, std::ostream* os) { *os << "Version " << c.version; }

    class VersionAncienne : public ModeleTest, public ::testing::WithParamInterface<CasVersion>
    {
    };

    TEST_P(VersionAncienne, SeLitAvecLesChampsManquantsAZero)
    {
        const CasVersion cas = GetParam();
        ControleModele c = controleModele(ControleLibelle, 10, 20, 110, 40);
        c.libelle = "Total";
        c.police = "Arial";
        // These three fields are set although some versions cannot store them. A value found after
        // reading such a version would show that the reader took bytes belonging to something
        // else.
        c.codeBarre = "1;0;1";
        c.conversionEuro = 1;
        c.formatRTF = 1;
        QByteArray d;
        // The length is given because the text is made of zero bytes, at which a plain literal
        // would end.
        d.append("\x00\x00\x00\x00", 4); // empty script
        for (int i = 0; i < cas.reglages; ++i)
            d.append("\x2C\x01", 2); // 300
        d.append("\x00\x00", 2); // one block
        // The block's name: length 1, the letter B, then an empty text. The literal is cut before
        // B, which would otherwise be read as a digit of the \x00 escape.
        d.append("\x01\x00" "B" "\x00\x00", 5);
        d.append(QByteArray(12, '\0'));
        // Four bytes of control references follow, which is one reference, here to control 0.
        d.append("\x04\x00", 2);
        d.append(EncodeReference(0));
        d.append("\x01\x00" " " "\x00\x00", 5);
        d.append("\x00\x00", 2); // one control
        d.append(controleAncien(cas.version, c));
        ecritBrut(QStringLiteral("ED_V"), cas.version, d, cas.version);
        ModeleEdition lu;
        ASSERT_TRUE(LitModele(db, QStringLiteral("ED_V"), cas.version, lu));
        ASSERT_EQ(lu.controles.size(), 1);
        const ControleModele& l = lu.controles.at(0);
        EXPECT_EQ(QList<qint32>({ l.gauche, l.haut, l.droite, l.bas }), QList<qint32>({ 10, 20, 110, 40 }));
        EXPECT_EQ(l.libelle, QByteArray("Total"));
        // A field the version did not have must come out empty or zero. Version 5 gives no bar
        // code and no euro conversion, version 6 the bar code only.
        EXPECT_EQ(l.codeBarre, cas.version >= 6 ? QByteArray("1;0;1") : QByteArray());
        EXPECT_EQ(l.conversionEuro, cas.version >= 7 ? 1 : 0);
        EXPECT_EQ(l.formatRTF, 0);
        // Each setting was stored as 300, so a 0 can only mean that the version lacks it.
        // nbEtiquettes is in all of them.
        EXPECT_EQ(lu.paysage, cas.version > 4 ? 300 : 0);
        EXPECT_EQ(lu.nbEtiquettes, 300);
    }

    INSTANTIATE_TEST_SUITE_P(Versions, VersionAncienne,
        ::testing::Values(CasVersion { 3, 7 }, CasVersion { 4, 7 }, CasVersion { 5, 8 }, CasVersion { 6, 8 },
            CasVersion { 7, 8 }),
        vztest::NomLisible());

    // A block read without controls holds a list never allocated; one emptied holds an allocated one.
    TEST(EgaliteBloc, UneListeDeControlesVideEgaleQuElleAitEteAlloueeOuNon)
    {
        BlocModele jamaisAlloue;
        BlocModele vide;
        vide.controles = { 1, 2 };
        // Clearing a list that was filled leaves it empty but not null, whereas the other block's
        // list was never given anything. The comparison must see no difference, whichever side
        // each one is on.
        vide.controles.clear();
        EXPECT_TRUE(jamaisAlloue == vide);
        EXPECT_TRUE(vide == jamaisAlloue);
        vide.controles.append(3);
        EXPECT_FALSE(jamaisAlloue == vide);
        // Two lists of the same length that differ in the last entry, so that comparing sizes
        // alone is not enough.
        vide.controles = { 1, 2 };
        jamaisAlloue.controles = { 1, 3 };
        EXPECT_FALSE(jamaisAlloue == vide);
    }

    TEST(ReferenceControle, SEcritMotBasDAbordOctetFortDAbord)
    {
        struct Cas
        {
            quint32 index;
            QByteArray texte;
        };
        // 258 is 0x0102 and gives 01 02 00 00: the low word comes first, but its high byte leads.
        // 65537 has 1 in both words and gives 00 01 00 01. 65535 must come back positive, so the
        // low word may not be taken as a signed number.
        for (const Cas& c : { Cas { 0, QByteArray(4, '\0') }, Cas { 258, QByteArray("\x01\x02\x00\x00", 4) },
                 Cas { 65537, QByteArray("\x00\x01\x00\x01", 4) }, Cas { 0xFFFF, QByteArray("\xFF\xFF\x00\x00", 4) } }) {
            EXPECT_EQ(EncodeReference(c.index), c.texte) << c.index;
            EXPECT_EQ(quint32(DecodeReference(c.texte)), c.index) << c.index;
        }
        // An empty text counts as reference 0 and is not an error.
        EXPECT_EQ(DecodeReference(QByteArray()), 0);
        // The bytes FF FE make 0xFFFE, read as a signed word: -2. MotNonSigne and MotSigne go
        // between the two readings of the same 16 bits, and 65536, which has no such reading,
        // throws.
        EXPECT_EQ(TexteEnMot(QByteArray("\xFF\xFE", 2)), -2);
        EXPECT_EQ(MotNonSigne(-2), 65534);
        EXPECT_EQ(MotSigne(65535), -1);
        EXPECT_THROW(MotSigne(65536), vb::Erreur);
    }

    TEST_F(ModeleTest, UnModeleEndommageEstRefuseAvecSonTypeEtSonNumero)
    {
        const QByteArray d = DonneesModele(modeleComplet());
        // Every cut of a whole model, and a picture asking for two gigabytes.
        QByteArray image = d;
        // The picture is found by its first bytes; the four bytes before it are its length, which
        // is replaced by one that the data cannot hold. It must be refused from the length alone,
        // before any such amount is read.
        const qsizetype pos = d.indexOf(QByteArray("BM\0\x01\x02", 5)) - 4;
        qToLittleEndian<qint32>(0x7FFFFFF0, image.data() + pos);
        int numero = 0;
        // The cuts fall at 0, 7, 14 bytes and so on, and stop short of the full size, so each
        // stored row lacks its end. The first one holds no data at all.
        for (qsizetype n = 0; n < d.size(); n += 7)
            ecritBrut(QStringLiteral("ED_ABIME"), ++numero, d.left(n));
        ecritBrut(QStringLiteral("ED_ABIME"), ++numero, image);
        for (int i = 1; i <= numero; ++i) {
            ModeleEdition lu;
            EXPECT_FALSE(LitModele(db, QStringLiteral("ED_ABIME"), i, lu)) << i;
            // A refused model leaves nothing half read in the caller's object.
            EXPECT_TRUE(lu.controles.isEmpty());
        }
        ASSERT_EQ(ecran.boites().size(), numero);
        EXPECT_TRUE(ecran.boites().last().texte.startsWith(
            QStringLiteral("Le modèle d'édition \"ED_ABIME\" n° %1 est endommagé").arg(numero)))
            << ecran.boites().last().texte.toStdString();
        // Starts as true, so the false found afterwards was really set by the call. A missing
        // model is told apart from a damaged one by this flag, and shows no box.
        bool trouve = true;
        ModeleEdition lu;
        EXPECT_FALSE(LitModele(db, QStringLiteral("ED_ABIME"), 999, lu, &trouve));
        EXPECT_FALSE(trouve);
        EXPECT_EQ(ecran.boites().size(), numero) << "a missing model is the caller's to report";
    }

    TEST_F(ModeleTest, TropDeBlocsOuUneRubriqueAuDelaDe255SontRefuses)
    {
        ModeleEdition blocs;
        // One block more than the limit. The save returns 0 instead of the number, and the limit
        // itself is accepted further down, which fixes the border exactly.
        blocs.blocs.resize(BlocsMaxModele + 1);
        EXPECT_EQ(EnregistreModele(db, QStringLiteral("ED_LIM"), 1, QString(), blocs), 0);
        ModeleEdition rubrique = modeleComplet();
        // 255 is the highest rubric a control may have, so 256 is the first one refused, and the
        // message quotes it.
        rubrique.controles[1].rubrique = 256;
        EXPECT_EQ(EnregistreModele(db, QStringLiteral("ED_LIM"), 2, QString(), rubrique), 0);
        ASSERT_EQ(ecran.boites().size(), 2);
        EXPECT_TRUE(ecran.boites().at(1).texte.contains(QStringLiteral("256")));
        int n = 1;
        // A refused save must leave no row behind, not even an incomplete one; the same search
        // succeeds after the valid save.
        EXPECT_FALSE(ChercheParametrage(db, QStringLiteral("ED_LIM"), n));
        blocs.blocs.resize(BlocsMaxModele);
        EXPECT_EQ(EnregistreModele(db, QStringLiteral("ED_LIM"), 1, QString(), blocs), 1);
        EXPECT_TRUE(ChercheParametrage(db, QStringLiteral("ED_LIM"), n));
    }

    TEST_F(ModeleTest, LesRecherchesSurLeModeleCharge)
    {
        ModeleEdition m = modeleComplet();
        m.blocs[1].basDePage = m.blocs[1].sautAvant = m.blocs[1].sautApres = m.blocs[1].nonImprime = 1;
        // An added block without controls, at index 2, for the searches that must cope with an
        // empty list.
        m.blocs << BlocModele();
        m.blocs.last().nom = "Vide";
        ChargeModeleEdition(m);
        // Blanks around the name do not count, and an unknown name gives -1.
        EXPECT_EQ(IndexBloc(QStringLiteral("  détail ")), 1);
        EXPECT_EQ(IndexBloc(QStringLiteral("Aucun")), -1);
        EXPECT_EQ(AttributsBloc(1), QStringLiteral("sSBC"));
        EXPECT_EQ(AttributsBloc(0), QStringLiteral("s"));
        // An index past the last block gives an empty text, so callers need not check it first.
        EXPECT_EQ(AttributsBloc(9), QString());
        EXPECT_TRUE(BlocContientRubrique(1, 255));
        EXPECT_FALSE(BlocContientRubrique(2, 0)) << "an empty block holds no rubric";
        EXPECT_FALSE(BlocContientRubrique(1, 701));
        // The result is the control's index in the model, or -1 when no control of the block has
        // this rubric.
        EXPECT_EQ(ChercheControlBloc(1, 255), 7);
        EXPECT_EQ(ChercheControlBloc(1, 12), -1);
        BlocSansValeurs(1, 1);
        // A reference to the engine's state, not a copy: it shows what BlocSansValeurs changes,
        // and the second model once that is loaded.
        const ModeleCharge& c = etat().Modele;
        EXPECT_EQ(c.controles[1].options & OptionValeurSupprimee, OptionValeurSupprimee);
        EXPECT_EQ(c.controles[3].options & OptionValeurSupprimee, 0) << "a frame has no value";
        BlocSansValeurs(1, 0);
        EXPECT_EQ(c.controles[1].options & OptionValeurSupprimee, 0);
        EXPECT_EQ(c.largeurBloc, 300) << "label mode: the label's width";
        // Loading for an edition adds the tab flag to the stored alignment.
        EXPECT_EQ(c.controles[1].cadrage, 2066 | CadrageTabulations);
        // Loading for printing keeps only part of the alignment bits: 0xF812 loses 0xF010 and
        // becomes 0x0802. With label mode off, the block takes the width of the page instead of
        // the label's.
        m.controles[0].cadrage = 0xF812;
        m.etiquette = 0;
        ChargeModeleImpression(m);
        EXPECT_EQ(c.controles[0].cadrage, 0x0802);
        EXPECT_EQ(c.largeurBloc, 960);
    }

    // A run of jobs reads a stored model once: each later job of the run gets it again as it was read
    // (whatever the job before changed in it), a model stored meanwhile shows from the next run on.
    TEST_F(ModeleTest, UneSerieLitSonModeleUneFoisEtLeRendIntactAChaqueTravail)
    {
        ModeleEdition m = modeleComplet();
        ASSERT_EQ(EnregistreModele(db, QStringLiteral("ED_SERIE"), 1, QString(), m), 1);
        // Kept aside before the model is changed, to compare with what the run gives back.
        const QByteArray libelle = m.controles[1].libelle;
        const ModeleCharge& c = etat().Modele;
        {
            const SerieEditions serie;
            // The run fills its store when ChargeModele reads a model, so before that the caller
            // is told false and has to load it.
            EXPECT_FALSE(RechargeModeleSerie(db, QStringLiteral("ED_SERIE"), 1)) << "nothing read yet";
            ASSERT_TRUE(ChargeModele(db, QStringLiteral("ED_SERIE"), 1));
            // The generation marks the set of blocks in place. It must not move on a reload within
            // the run, since what was looked up by name is kept for as long as it stays the same.
            const quint64 blocs = c.generationBlocs;
            BlocSansValeurs(1, 1); // what a job's script may change
            m.controles[1].libelle = "Changé";
            // The stored model changes during the run, while the run still holds the one it read.
            // The reload must give the old label, and without the suppressed values set just
            // above.
            ASSERT_EQ(EnregistreModele(db, QStringLiteral("ED_SERIE"), 1, QString(), m), 1);
            ASSERT_TRUE(RechargeModeleSerie(db, QStringLiteral("ED_SERIE"), 1));
            EXPECT_EQ(c.controles[1].libelle, libelle);
            EXPECT_EQ(c.controles[1].options & OptionValeurSupprimee, 0);
            EXPECT_EQ(c.generationBlocs, blocs) << "the same blocks: the names found stay good";
            // Both the type and the number must match the model kept; otherwise the caller has to
            // read from the database.
            EXPECT_FALSE(RechargeModeleSerie(db, QStringLiteral("ED_SERIE"), 2));
            EXPECT_FALSE(RechargeModeleSerie(db, QStringLiteral("ED_AUTRE"), 1));
        }
        EXPECT_FALSE(RechargeModeleSerie(db, QStringLiteral("ED_SERIE"), 1)) << "the run is over";
        // With the run over, this load reads the database again and finds the label saved in the
        // meantime.
        ASSERT_TRUE(ChargeModele(db, QStringLiteral("ED_SERIE"), 1));
        EXPECT_EQ(c.controles[1].libelle, QByteArray("Changé"));
        EXPECT_TRUE(ecran.boites().isEmpty());
    }

} // namespace
} // namespace print::test
