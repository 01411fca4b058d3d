#pragma once
#include <QByteArray>
#include <vector>

#include "layouts/LayLinePaint.h"

namespace dao {
class Recordset;
}

// Reading the layout a label is drawn with from a row of a layout table.

// Reads the layout row on which `rs` stands (a recordset with the columns of table B) into the
// lines, logo record, colour table and logo picture of `label`; its texts stay as they are.
// False after a logged failure.
bool LayLabelLayoutGet(dao::Recordset& rs, LayLabel& label);

// The layouts a print reads again and again, each decoded once.  A print reads many copies of
// few layouts, and a layout row takes far longer to decode than to compare: each row read is
// compared value by value, as stored, with the rows decoded before (all but its own key and
// owner, which differ from copy to copy), and a row met before gives its decoded layout at once.
// A row that differs in any value, as after a change of its layout, is decoded anew.
class LayLayoutCache {
public:
    // Reads the rows of `layouts`, which must outlive the cache.
    explicit LayLayoutCache(dao::Recordset& layouts);

    // LayLabelLayoutGet of the row on which the recordset stands.
    bool Get(LayLabel& label);

private:
    struct Decoded {
        QByteArray values;
        LayLabel layout;
    };
    static constexpr size_t kKept = 8;  // distinct layouts kept, the most recently used first

    dao::Recordset& layouts_;
    std::vector<int> compared_;  // the columns compared
    std::vector<Decoded> kept_;
};
