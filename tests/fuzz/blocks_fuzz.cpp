// The block designer's outside files: the input's first byte chooses between the user block
// store (the rest of the input as the store file, opened and its first drawings loaded) and a
// block's bitmap (the rest as a picture's bytes).
#include "core/data/M_System.h"
#include "designtools/blocks/M_BlockStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzProgramFolder();
    static const bool made = BlockStoresCreate(SysGetDataDir());
    if (!made || size == 0)
        return 0;
    if (data[0] % 2 == 1) {
        BlockPictureFromBytes(FuzzBytes(data + 1, size - 1));
        return 0;
    }
    FuzzWriteInput(data + 1, size - 1, QStringLiteral("data2011-01/") + QString::fromLatin1(kUserBlockStoreName));
    BlockStores stores;
    if (BlockStoresOpen(stores, QStringLiteral("fuzz"))) {
        for (qint32 pc = 1; pc <= 3; ++pc) {
            BlockDrawing drawing;
            DwgDataLoad(stores, drawing, pc);
        }
    }
    stores.Close();
    return 0;
}
