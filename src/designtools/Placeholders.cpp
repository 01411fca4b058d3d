/*
 * The body is empty: a call returns at once, leaving its argument untouched.
 */
#include "designtools/Placeholders.h"

void BlockBuilderShowModal(QWidget*) {}
