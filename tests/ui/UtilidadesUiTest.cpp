/*
 * Tests the helpers for lists and input: filling a combo or list item by item, finding and
 * selecting items by data or text, the numeric validators and the system information. A fill is
 * opened with IniciarLlenadoCombo and closed with TerminarLlenadoCombo, and items are accepted
 * only between the two. The searches that follow rely on the items left by that fill.
 */
#include "ui/UtilidadesUi.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

using namespace norvane::ui;

TEST(LlenadoCombo, AgregaEnOrdenSinElegirNiAvisar)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("previo"));
    // Qt selects the first item added to an empty combo. This is undone before the signal is
    // connected, so it is not counted as a change.
    combo.setCurrentIndex(-1);
    int cambios = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++cambios; });
    // Two fills run interleaved, one on a combo and one on a list, to show that each object keeps
    // its own target.
    LlenadoCombo nombres;
    LlenadoCombo codigos;
    QListWidget lista;
    nombres.IniciarLlenadoCombo(&combo);
    codigos.IniciarLlenadoCombo(&lista);
    nombres.AgregarItemCombo(QStringLiteral("Bogotá"), 11001);
    codigos.AgregarItemCombo(QStringLiteral("11001"));
    nombres.AgregarItemCombo(QStringLiteral("Medellín"), 5001);
    codigos.AgregarItemCombo(QStringLiteral("05001"));
    EXPECT_EQ(combo.count(), 3) << "cada item está en el combo al agregarlo";
    nombres.TerminarLlenadoCombo();
    codigos.TerminarLlenadoCombo();
    nombres.AgregarItemCombo(QStringLiteral("fuera"), 1);
    EXPECT_EQ(combo.count(), 3) << "sin llenado en curso no agrega";
    EXPECT_EQ(combo.itemText(0), QStringLiteral("previo"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Medellín"));
    EXPECT_EQ(lista.item(1)->text(), QStringLiteral("05001"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(cambios, 0);

    // The text is compared as a number, so the leading space does not matter; Medellín sits at
    // index 2.
    EXPECT_EQ(BuscarItemData(&combo, QStringLiteral(" 5001")), 2);
    // "previo" was added without data, hence the match at index 0.
    EXPECT_EQ(BuscarItemData(&combo, QStringLiteral("0")), 0) << "sin item data se lee 0";
    EXPECT_EQ(BuscarItemData(&combo, QStringLiteral("99")), -1);
    EXPECT_EQ(BuscarItemData(&combo, QStringLiteral("abc")), -1);
    EXPECT_EQ(BuscarItemData(static_cast<QComboBox *>(nullptr), QStringLiteral("1")), -1);

    SeleccionarItemDataCombo(&combo, 11001);
    EXPECT_EQ(combo.currentIndex(), 1);
    // A missing code clears the selection, whereas a missing text, further down, leaves it alone.
    SeleccionarItemDataCombo(&combo, 4);
    EXPECT_EQ(combo.currentIndex(), -1);

    EXPECT_TRUE(BuscarTextoCombo(&combo, QStringLiteral("Medellín")));
    EXPECT_EQ(combo.currentIndex(), 2);
    // The search is case-sensitive, and a failed one does not move the selection.
    EXPECT_FALSE(BuscarTextoCombo(&combo, QStringLiteral("medellín")));
    SeleccionarTextoCombo(&combo, QStringLiteral("Cali"));
    EXPECT_EQ(combo.currentIndex(), 2) << "un texto ausente deja la selección";
    EXPECT_TRUE(BuscarTextoCombo(&lista, QStringLiteral("05001")));
    EXPECT_EQ(lista.currentRow(), 1);
}

TEST(Validadores, FiltrosDeTeclasNumericas)
{
    ValidadorDigitos digitos;
    ValidadorDigitos hasta13(13);
    ValidadorNumeroTexto numero;
    struct Caso { const char *texto; bool digitos; bool hasta13; bool numero; };
    // The columns give the verdict of each validator in turn. Thirteen digits pass the limited one
    // and fourteen do not. The number validator takes a single point, even alone, but no second
    // point and no sign.
    const Caso casos[] = {
        {"", true, true, true},
        {"0123", true, true, true},
        {"12a", false, false, false},
        {"1.5", false, false, true},
        {"1.5.", false, false, false},
        {".", false, false, true},
        {"-3", false, false, false},
        {"1234567890123", true, true, true},
        {"12345678901234", true, false, true},
    };
    for (const Caso &c : casos) {
        // validate takes its text and position by non-const reference, hence local variables.
        QString t = QString::fromLatin1(c.texto);
        int pos = 0;
        // Anything other than Acceptable, Intermediate included, counts as a refusal.
        EXPECT_EQ(digitos.validate(t, pos) == QValidator::Acceptable, c.digitos) << c.texto;
        EXPECT_EQ(hasta13.validate(t, pos) == QValidator::Acceptable, c.hasta13) << c.texto;
        EXPECT_EQ(numero.validate(t, pos) == QValidator::Acceptable, c.numero) << c.texto;
    }
}

TEST(InfoSistema, DatosDelEquipo)
{
    const auto datos = DatosDelSistema();
    // Stops the test here on a short list, since first() below needs an element.
    ASSERT_GE(datos.size(), 5);
    for (const auto &[rotulo, valor] : datos)
        EXPECT_FALSE(rotulo.isEmpty());
    EXPECT_EQ(datos.first().first, QStringLiteral("Sistema operativo"));
    EXPECT_FALSE(datos.first().second.isEmpty());
}
