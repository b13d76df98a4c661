/*
 * Tests the loaders that fill combos from the database, and the centring of a logo in its frame.
 * The combo tests insert their own rows, call the loader on a combo with some earlier state and
 * check that an empty item comes first. They are parameterised by database engine, while the logo
 * test needs no database.
 */
#include "BaseDePrueba.h"
#include "ui/ProcedimientosUi.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::ui;

namespace {

class Listas : public prueba::PruebaBD
{
protected:
    // Without seed rows the counts below depend only on what each test inserts.
    bool conSemillas() const override { return false; }
};

TEST_P(Listas, MunicipiosPorNombreConItemVacioPrimero)
{
    for (const auto &[cod, nombre] : {std::pair{"05001", "MEDELLÍN"}, std::pair{"11001", "BOGOTÁ, D.C."},
                                      std::pair{"76001", "CALI"}}) {
        db().ejecutar(QStringLiteral("INSERT INTO Municipio (Cod_Municipio, Nombre_Municipio) VALUES (?, ?)"),
                      {QString::fromLatin1(cod), QString::fromUtf8(nombre)});
    }
    QComboBox combo;
    // An item from before must not survive: the four expected are the empty one and three towns.
    combo.addItem(QStringLiteral("viejo"));
    CargarComboMunicipios(&combo, db());
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.itemText(0).isEmpty());
    EXPECT_EQ(combo.itemData(0).toLongLong(), -1);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("BOGOTÁ, D.C."));
    EXPECT_EQ(combo.itemData(1).toLongLong(), 11001);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("CALI"));
    // MEDELLÍN comes last by name. Its code "05001" is kept as a number and so loses the leading
    // zero.
    EXPECT_EQ(combo.itemData(3).toLongLong(), 5001);
}

TEST_P(Listas, TelefonosDeLaInstitucion)
{
    db().ejecutar(QStringLiteral("INSERT INTO Telefono_Institucion (Cod_Institucion, Telefono_Institucion) VALUES (?, ?)"),
                  {QStringLiteral("110010000101"), 6012345678LL});
    db().ejecutar(QStringLiteral("INSERT INTO Telefono_Institucion (Cod_Institucion, Telefono_Institucion) VALUES (?, ?)"),
                  {QStringLiteral("110010000101"), 3001234567LL});
    QComboBox combo;
    // Disabled beforehand to show that the loader enables the combo.
    combo.setEnabled(false);
    CargarTelefonos(&combo, db(), QStringLiteral("110010000101"));
    EXPECT_TRUE(combo.isEnabled());
    ASSERT_EQ(combo.count(), 3);
    EXPECT_TRUE(combo.itemText(0).isEmpty());
    // Sorted because the order of the numbers is not part of what is checked.
    QStringList telefonos{combo.itemText(1), combo.itemText(2)};
    telefonos.sort();
    EXPECT_EQ(telefonos, QStringList({QStringLiteral("3001234567"), QStringLiteral("6012345678")}));

    // The quotes must count as plain text of the code. Read as SQL, the condition would hold for
    // every row and bring both numbers back.
    CargarTelefonos(&combo, db(), QStringLiteral("999' OR '1'='1"));
    EXPECT_EQ(combo.count(), 1) << "sin teléfonos queda solo el item vacío";
    EXPECT_TRUE(combo.isEnabled());
}

// TEST_P cases run only once the suite is instantiated.
NORVANE_EN_AMBOS_MOTORES(Listas);

TEST(CentrarLogo, CentradoEnElMarco)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("logo.png"));
    QPixmap logo(60, 40);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(ruta));
    QWidget marco;
    // An odd width on purpose: (301 - 60) / 2 = 120.5 brings the rounding into play.
    marco.resize(301, 200);
    auto *imagen = new QLabel(&marco);
    EXPECT_TRUE(CentrarLogo(imagen, &marco, ruta));
    EXPECT_EQ(imagen->size(), QSize(60, 40));
    EXPECT_EQ(imagen->pos(), QPoint(120, 126)) << "120.5 va al par; arriba 90 twips más";
    EXPECT_FALSE(CentrarLogo(imagen, &marco, dir.filePath(QStringLiteral("no.png"))));
}

} // namespace
