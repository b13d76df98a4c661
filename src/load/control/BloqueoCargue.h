#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace norvane {

class CerrojoRemision;
class LoadContext;

extern const QString kMsgEsperaRemision; // "      Esperando a que termine el cargue de la remisión "

// The remissions a set loads: the key of every entry's data file (the
// control file's code and the file's number, or the correction remission),
// trimmed, once each, sorted.
QStringList remisionesDelConjunto(const LoadContext &ctx);

// The locks of a set's remissions, held while the set loads and released
// when this goes (or with the connection or the process, if they die
// first): a second load of a remission waits for the first.
class BloqueoCargue
{
public:
    BloqueoCargue();
    ~BloqueoCargue();
    BloqueoCargue(const BloqueoCargue &) = delete;
    BloqueoCargue &operator=(const BloqueoCargue &) = delete;

    // Takes the lock of every remission, in order. While another load holds
    // one, the step log says so once per remission ("      Esperando a que
    // termine el cargue de la remisión <key> en otro equipo") and the run
    // waits, letting the interface run; a cancel while waiting gives
    // false with nothing held. Throws DbError.
    bool tomar(LoadContext &ctx, const QStringList &remisiones);

private:
    std::vector<std::unique_ptr<CerrojoRemision>> m_cerrojos;
};

} // namespace norvane
