// A folder of sources that is no layer.
