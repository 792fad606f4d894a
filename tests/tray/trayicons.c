/* A library that only carries icon resources for the tray tests. */
int trayicons_marker(void) { return 0; }
