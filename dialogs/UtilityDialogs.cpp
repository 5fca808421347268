// The utility dialogs that the page menu opens.
