// The sheet editors' Cut, Copy and Paste on the system's clipboard: copied
// text goes there as RTF and as plain text; a paste takes RTF when the
// clipboard holds it, else its plain text.
#pragma once

void install_system_clipboard();
