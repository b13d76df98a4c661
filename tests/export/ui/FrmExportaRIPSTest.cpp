#include "../PruebaExportacion.h"
#include "TecladoFecha.h"
#include "TextosCortados.h"

#include "common/ArchivosBaseSqlite.h"
#include "common/Sesion.h"
#include "common/Utilidades.h"
#include "export/ui/FrmExportaRIPS.h"
#include "ui/DialogoComun.h"
#include "ui/Pasos.h"
#include "ui/Proceso.h"
#include "ui/VentanasProceso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::ui;

namespace {

class DialogoExportacion : public PruebaExportacion
{
protected:
    void SetUp() override
    {
        PruebaExportacion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Inicializar(&mensajes);
        sesion.config.MunicipioUso = QStringLiteral("05001");
        sesion.config.CodEntidad = QStringLiteral(" 12345 ");
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio)", {IPS, "IPS A", "05001"});
        DialogoComun::instancia().fijarEleccionGuardar([this](const PeticionGuardar &p) {
            peticiones << p;
            return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
        });
        area.resize(1400, 900);
    }
    void TearDown() override
    {
        DialogoComun::instancia().fijarEleccionGuardar({});
        Inicializar(nullptr);
        PruebaExportacion::TearDown();
    }

    std::unique_ptr<FrmExportaRIPS> abrir()
    {
        auto d = std::make_unique<FrmExportaRIPS>(db(), ventanas, sesion, nullptr, &area);
        d->fijarReloj([] { return QDate(2024, 3, 5); });
        d->dtpInicio->setDate(QDate(2024, 1, 1));
        d->dtpFin->setDate(QDate(2024, 1, 31));
        return d;
    }

    void capturar(QWidget *w, const char *nombre)
    {
        const QString carpetaCapturas = qEnvironmentVariable("NORVANE_CAPTURAS");
        if (!carpetaCapturas.isEmpty())
            w->grab().save(carpetaCapturas + u'/' + QLatin1String(nombre));
    }

    QMdiArea area;
    VentanasProceso ventanas{&area, mensajes};
    Sesion sesion;
};

} // namespace

// A whole run from the dialog: the checks' message, the scripted save
// choice, US, AC and CT written, the windows left with the run's log.
TEST_P(DialogoExportacion, CorridaDesdeElDialogo)
{
    auto d = abrir();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Criterios Para Exportación de RIPS a MinSalud"));
    EXPECT_TRUE(d->optTipoRips[3]->isEnabled());
    EXPECT_EQ(d->cmbInstitucion->count(), 2);
    EXPECT_EQ(d->cmbUsuario->count(), 7);
    for (int i : {0, 1, 2, 3})
        d->lstArchivos->item(i)->setSelected(true);
    d->optTipoRips[2]->setChecked(true);
    d->show();
    capturar(d.get(), "frmExportaRIPS.png");
    EXPECT_EQ(prueba::TextosCortados(d.get()), "");

    respuestas = {ruta(QStringLiteral("US0309.txt"))};
    d->BtnAceptar->click();
    ASSERT_FALSE(mensajes.llamadas().isEmpty());
    EXPECT_EQ(mensajes.llamadas()[0].texto,
              QStringLiteral("La opción «Valores totales por concepto» no tiene aplicación en la exportación del "
                             "consolidado de RIPS"));
    EXPECT_FALSE(d->lstArchivos->item(1)->isSelected());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(QFile::exists(ruta(QStringLiteral("US0309.txt"))));
    EXPECT_TRUE(QFile::exists(ruta(QStringLiteral("AC0309.txt"))));
    EXPECT_EQ(leerArchivo(ruta(QStringLiteral("CT0309.txt"))),
              QByteArray("9999999999,05/03/2024,US0309,1\r\n9999999999,05/03/2024,AC0309,2\r\n"));
    EXPECT_FALSE(ventanas.proceso()->BtnImprimirJob->isHidden());
    EXPECT_TRUE(ventanas.proceso()->rtbProceso->toPlainText().endsWith(
        QStringLiteral("Generación de Archivo(s) Finalizada.")));
    area.show();
    capturar(ventanas.pasos(), "Pasos.png");
    capturar(ventanas.proceso(), "Proceso.png");
}

// The period typed as the operator does (all the text selected, a click in
// the day), then the save dialog cancelled: the run ends saying so, and
// nothing else is said or written.
TEST_P(DialogoExportacion, PeriodoDigitadoYGuardadoCancelado)
{
    auto d = abrir();
    d->show();
    DigitarFecha(d->dtpInicio, QStringLiteral("31122023"));
    DigitarFecha(d->dtpFin, QStringLiteral("31/01/2024"), 1);
    EXPECT_EQ(d->dtpInicio->date(), QDate(2023, 12, 31));
    EXPECT_EQ(d->dtpFin->date(), QDate(2024, 1, 31));

    for (int i : {0, 2, 3})
        d->lstArchivos->item(i)->setSelected(true);
    d->optTipoRips[2]->setChecked(true);
    d->BtnAceptar->click();
    EXPECT_EQ(peticiones.size(), 1);
    EXPECT_TRUE(mensajes.llamadas().isEmpty()) << mensajes.llamadas().value(0).texto.toStdString();
    const QString proceso = ventanas.proceso()->rtbProceso->toPlainText();
    EXPECT_TRUE(proceso.endsWith(QStringLiteral("Exportación cancelada; no se escribió ningún archivo")))
        << proceso.toStdString();
    EXPECT_FALSE(proceso.contains(QStringLiteral("Finalizada")));
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
}

// A file of the program's database chosen in the save dialog is refused and
// the dialog shown again as at first, as after a refused name: the run goes
// on with the criteria given and the file chosen next.
TEST_P(DialogoExportacion, ArchivoDeLaBaseSePideOtraVez)
{
    QTemporaryDir datos;
    const QString base = QDir(datos.path()).filePath(QStringLiteral("norvane.db"));
    RegistrarBaseSqlite(base);
    auto d = abrir();
    d->show();
    for (int i : {0, 2, 3})
        d->lstArchivos->item(i)->setSelected(true);
    d->optTipoRips[2]->setChecked(true);
    respuestas = {base, ruta(QStringLiteral("US0309.txt"))};
    d->BtnAceptar->click();
    ASSERT_EQ(peticiones.size(), 2);
    EXPECT_EQ(peticiones[1].nombrePropuesto, peticiones[0].nombrePropuesto);
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].texto, AvisoArchivoDeBase(base));
    EXPECT_FALSE(QFile::exists(base));
    EXPECT_EQ(leerArchivo(ruta(QStringLiteral("CT0309.txt"))),
              QByteArray("9999999999,05/03/2024,US0309,1\r\n9999999999,05/03/2024,AC0309,2\r\n"));
    EXPECT_TRUE(ventanas.proceso()->rtbProceso->toPlainText().endsWith(
        QStringLiteral("Generación de Archivo(s) Finalizada.")));
}

// A name whose derived files (the control file, AC...) include a link to a
// file of the program's database is refused before any file is written,
// with the link's name, and the dialog shown again: the export never writes
// through it (a control file written over the database wiped it).
TEST_P(DialogoExportacion, NombreQueDerivaUnArchivoDeLaBaseSePideOtraVez)
{
    QTemporaryDir datos;
    const QString base = QDir(datos.path()).filePath(QStringLiteral("norvane.db"));
    {
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
    }
    RegistrarBaseSqlite(base);
    const struct
    {
        const char *derivado;
        const char *apunta;
    } casos[] = {{"CT0309.txt", ""}, {"AC0309.txt", "-wal"}, {"AF0309.txt", "-cargue"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.derivado);
        const QString objetivo = base + QLatin1String(c.apunta);
        if (!QFile::exists(objetivo)) {
            QFile f(objetivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("companion");
        }
        const QByteArray antes = leerArchivo(objetivo);
        const QString enlace = ruta(QLatin1String(c.derivado));
        ASSERT_TRUE(QFile::link(objetivo, enlace));
        peticiones.clear();
        mensajes.limpiar();
        auto d = abrir();
        d->show();
        for (int i : {0, 2, 3})
            d->lstArchivos->item(i)->setSelected(true);
        d->optTipoRips[2]->setChecked(true);
        respuestas = {ruta(QStringLiteral("US0309.txt"))};
        d->BtnAceptar->click();
        ASSERT_EQ(peticiones.size(), 2);
        EXPECT_EQ(peticiones[1].nombrePropuesto, ruta(QStringLiteral("US0309.txt")));
        ASSERT_GE(mensajes.llamadas().size(), 1);
        EXPECT_EQ(mensajes.llamadas()[0].texto, AvisoArchivoDeBase(enlace));
        EXPECT_EQ(leerArchivo(objetivo), antes);
        EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files), QStringList{QLatin1String(c.derivado)});
        ASSERT_TRUE(QFile::remove(enlace));
    }
}

// Typed text that names no entry is refused before anything is written; an
// institution puts the municipality back on "(Todos)" and the other way round.
TEST_P(DialogoExportacion, TextoEscritoYLugar)
{
    auto d = abrir();
    d->cmbMunicipio->setCurrentIndex(2);
    d->cmbInstitucion->setCurrentIndex(1);
    EXPECT_EQ(d->cmbMunicipio->currentIndex(), 0);
    d->cmbMunicipio->setCurrentIndex(2);
    EXPECT_EQ(d->cmbInstitucion->currentIndex(), 0);

    for (int i : {0, 2, 3})
        d->lstArchivos->item(i)->setSelected(true);
    d->optTipoRips[0]->setChecked(true);
    d->cmbUsuario->setEditText(QStringLiteral("Nadie"));
    respuestas = {ruta(QStringLiteral("US01.txt"))};
    d->BtnAceptar->click();
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].texto, QStringLiteral("El tipo de usuario escrito no se encuentra en la lista."));
    EXPECT_TRUE(peticiones.isEmpty());
    EXPECT_NE(d->result(), QDialog::Accepted);

    d->cmbUsuario->setEditText(QStringLiteral("subsidiado"));
    d->BtnAceptar->click();
    EXPECT_EQ(d->cmbUsuario->currentIndex(), 2);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// An insurer option with no entity code in the settings: the message names
// the setting, and no file is asked for or written.
TEST_P(DialogoExportacion, SinCodigoDeEntidadNoExporta)
{
    sesion.config.CodEntidad = QStringLiteral("  ");
    auto d = abrir();
    for (int i : {0, 2, 3})
        d->lstArchivos->item(i)->setSelected(true);
    d->optTipoRips[1]->setChecked(true);
    respuestas = {ruta(QStringLiteral("US01.txt"))};
    d->BtnAceptar->click();
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_TRUE(mensajes.llamadas()[0].texto.contains(QStringLiteral("[Entidad]")));
    EXPECT_TRUE(peticiones.isEmpty());
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
}

// A Fecha Final the box refuses runs no export, however the operator goes
// on; Escape, or a date the box takes, and Enter run it with the date the box
// then shows.
TEST_P(DialogoExportacion, FechaRechazadaNoExporta)
{
    std::unique_ptr<FrmExportaRIPS> d;
    QList<QDate> corridas;
    ProbarFechaRechazada(
        QStringLiteral("31/02/2024"), QStringLiteral("29/02/2024"),
        [&] {
            d = abrir();
            for (int i : {0, 2, 3})
                d->lstArchivos->item(i)->setSelected(true);
            d->optTipoRips[2]->setChecked(true);
            d->show();
            corridas.clear();
            DialogoComun::instancia().fijarEleccionGuardar([&](const PeticionGuardar &) {
                corridas << d->dtpFin->date();
                return QString();
            });
            return CajaYAccion{d->dtpFin};
        },
        [&] {
            if (corridas.isEmpty())
                EXPECT_TRUE(d->isVisible());
            return corridas;
        });
}

TEST_P(DialogoExportacion, OpcionTARNSoloEnAntioquia)
{
    sesion.config.MunicipioUso = QStringLiteral("68001");
    EXPECT_FALSE(abrir()->optTipoRips[3]->isEnabled());
}

NORVANE_EN_AMBOS_MOTORES(DialogoExportacion);
